#pragma once
// Work spanning frames: C++20 coroutines stepped by the frame loop.
//
//   engine::Routine Blink(Sprite* s) {
//       for (;;) { s->Toggle(); co_await engine::WaitForSeconds{0.5f}; }
//   }
//   handle = StartRoutine(Blink(sprite));
//
// A routine body can co_await: NextFrame, EndOfFrame, WaitForSeconds (scaled
// time), WaitForSecondsRealtime, WaitUntil(pred), WaitWhile(pred), another
// Routine (runs nested, the caller resumes when it ends), a RoutineHandle (waits
// for a started routine to end), an AsyncOperation (by reference or shared_ptr).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class RoutineScheduler;
struct TimeState;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct NextFrame {};
struct EndOfFrame {};
struct WaitForSeconds {
    float seconds = 0;
};
struct WaitForSecondsRealtime {
    float seconds = 0;
};
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
};

namespace detail {
struct RoutineEntry;

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, SecondsRealtime, Predicate, Async, Handle, Child };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    uint64_t frame = 0;  // frame in which the routine suspended
    uint64_t stamp = 0;  // scheduler phase in which it suspended
    double until = 0;
    std::function<bool()> resumeWhen;
    AsyncOperation* op = nullptr;
    std::shared_ptr<AsyncOperation> keepOp;
    RoutineHandle handle;
};
}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Suspends unless `ready`; fills the wait that the scheduler checks.
    struct WaitAwaiter {
        bool ready = false;
        detail::RoutineWait wait;
        bool await_ready() const noexcept { return ready; }
        bool await_suspend(Handle h);
        void await_resume() const noexcept {}
    };
    struct ChildAwaiter {
        Handle child;
        explicit ChildAwaiter(Handle c) : child(c) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle h);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineWait wait;
        detail::RoutineEntry* entry = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(EndOfFrame);
        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(WaitWhile w);
        WaitAwaiter await_transform(AsyncOperation& op);
        template <class T, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, T>>>
        WaitAwaiter await_transform(const std::shared_ptr<T>& op) {
            return AwaitShared(std::static_pointer_cast<AsyncOperation>(op));
        }
        WaitAwaiter await_transform(RoutineHandle h);
        ChildAwaiter await_transform(Routine&& r) { return ChildAwaiter(r.Release()); }
        WaitAwaiter AwaitShared(std::shared_ptr<AsyncOperation> op);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    bool valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

namespace detail {
struct RoutineEntry {
    uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Ref<Behaviour> owner;  // weak: a routine whose owner is gone never resumes
    bool owned = false;
    std::vector<Routine::Handle> stack;  // bottom = started routine, top = innermost
    bool running = false;
    bool stopped = false;
    bool finished = false;
};
}  // namespace detail

// Owns the running routines and resumes them in the frame loop's routine phases.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState* time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs r at once up to its first suspension. Owner may be null.
    RoutineHandle Start(Routine r, Behaviour* owner);
    void Stop(RoutineHandle h);
    void StopOwner(const Behaviour* owner);
    void StopAll();
    bool IsRunning(RoutineHandle h) const;
    size_t RunningCount() const;

    // Phase after Update: every wait except EndOfFrame.
    void RunUpdatePhase();
    // Phase after rendering: EndOfFrame waits.
    void RunEndOfFramePhase();

    // Used by the awaiters.
    void StampWait(detail::RoutineWait& w) const;
    const TimeState& time() const { return *time_; }

private:
    void Drive(detail::RoutineEntry& e);
    void DestroyFrames(detail::RoutineEntry& e);
    bool Satisfied(const detail::RoutineWait& w, bool endOfFrame) const;
    void RunPhase(bool endOfFrame);
    void Sweep();
    detail::RoutineEntry* Find(uint64_t id) const;

    const TimeState* time_;
    std::vector<std::unique_ptr<detail::RoutineEntry>> entries_;
    uint64_t nextId_ = 1;
    uint64_t stamp_ = 0;
    int phaseDepth_ = 0;
};

}  // namespace engine
