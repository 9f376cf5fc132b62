#pragma once
// Base of every operation that finishes over several frames (web requests, scene
// loads, bundle loads, packaged-file reads). Routines can co_await one.
#include <functional>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool isDone() const { return done_; }
    // 0..1; 1 once done.
    float progress() const { return progress_; }
    // Scene loads hold at 0.9 until this is true; other operations ignore it.
    bool allowSceneActivation = true;
    int priority = 0;

    // Runs fn once when the operation completes; at once when it already has.
    void OnCompleted(std::function<void(AsyncOperation&)> fn) {
        if (done_) {
            fn(*this);
            return;
        }
        completed_.push_back(std::move(fn));
    }

protected:
    void SetProgress(float p) { progress_ = p < 0 ? 0 : (p > 1 ? 1 : p); }
    // Marks the operation done and runs the completion callbacks (once).
    void Complete() {
        if (done_) return;
        done_ = true;
        progress_ = 1;
        auto callbacks = std::move(completed_);
        completed_.clear();
        for (auto& fn : callbacks) fn(*this);
    }

private:
    bool done_ = false;
    float progress_ = 0;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace engine
