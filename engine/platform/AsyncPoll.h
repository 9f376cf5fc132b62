#pragma once
// Work that completes over several frames and is polled until done. Routines await these
// through the engine's asynchronous-operation adapter.
namespace engine {

class PollableOperation {
public:
    virtual ~PollableOperation() = default;
    // Advances the work; cheap when nothing is ready. Safe to call after completion.
    virtual void Poll() = 0;
    virtual bool IsDone() const = 0;
    // 0 to 1; 1 once done.
    virtual float Progress() const = 0;
};

}  // namespace engine
