/*
 * Runs coroutines in frame phases. Each started routine has an entry with a stack of frames, the
 * innermost child on top; Drive resumes the top until it waits, fails or ends. An await stores its
 * condition in the frame's promise, and RunPhase resumes the frames whose condition Satisfied
 * accepts. Stopping marks an entry, and its removal is left to Sweep, so entries stay in place
 * while a phase walks the list.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/CoreLog.h"
#include "engine/core/Time.h"

namespace engine {

using detail::RoutineEntry;
using detail::RoutineWait;
using detail::WaitKind;

namespace {
// Absorbs rounding in summed frame times: a wait until 0.5 ends at 0.4999995 instead of a frame
// later.
constexpr double kTimeEpsilon = 1e-6;

Routine::WaitAwaiter MakeWait(WaitKind kind) {
    Routine::WaitAwaiter a;
    a.wait.kind = kind;
    return a;
}
}  // namespace

bool Routine::WaitAwaiter::await_suspend(Handle h) {
    auto& p = h.promise();
    if (!p.entry) {
        CoreError("a routine waited outside the scheduler; start it with StartRoutine");
        // Returning false resumes the coroutine at once, so it goes on without waiting.
        return false;
    }
    p.wait = std::move(wait);
    p.entry->scheduler->StampWait(p.wait);
    return true;
}

bool Routine::ChildAwaiter::await_suspend(Handle h) {
    auto& p = h.promise();
    if (!p.entry) {
        CoreError("a routine waited outside the scheduler; start it with StartRoutine");
        return false;
    }
    p.wait = RoutineWait{};
    p.wait.kind = WaitKind::Child;
    p.entry->scheduler->StampWait(p.wait);
    // The child needs the entry before it runs, or its own waits would fail. Its frame then passes
    // from the awaiter to the stack, which from here on is responsible for destroying it.
    child.promise().entry = p.entry;
    p.entry->stack.push_back(std::exchange(child, {}));
    return true;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) { return MakeWait(WaitKind::NextFrame); }
Routine::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) { return MakeWait(WaitKind::EndOfFrame); }

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    auto a = MakeWait(WaitKind::Seconds);
    a.wait.until = w.seconds;  // made absolute by StampWait
    return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    auto a = MakeWait(WaitKind::SecondsRealtime);
    a.wait.until = w.seconds;
    return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    auto a = MakeWait(WaitKind::Predicate);
    a.ready = !w.predicate || w.predicate();
    a.wait.resumeWhen = std::move(w.predicate);
    return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    auto a = MakeWait(WaitKind::Predicate);
    a.ready = !w.predicate || !w.predicate();
    // Wrapped only when not ready: an empty predicate counts as ready, and calling it inside the
    // lambda would throw.
    if (!a.ready) a.wait.resumeWhen = [p = std::move(w.predicate)] { return !p(); };
    return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(AsyncOperation& op) {
    auto a = MakeWait(WaitKind::Async);
    a.ready = op.isDone();
    // Kept as a plain pointer, so the operation must outlive the wait.
    a.wait.op = &op;
    return a;
}

Routine::WaitAwaiter Routine::promise_type::AwaitShared(std::shared_ptr<AsyncOperation> op) {
    auto a = MakeWait(WaitKind::Async);
    a.ready = !op || op->isDone();
    // Taken before the move empties op; a null here would count as done.
    a.wait.op = op.get();
    a.wait.keepOp = std::move(op);
    return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(RoutineHandle h) {
    auto a = MakeWait(WaitKind::Handle);
    a.ready = !entry || !entry->scheduler->IsRunning(h);
    a.wait.handle = h;
    return a;
}

// ---- scheduler ----

RoutineScheduler::~RoutineScheduler() { StopAll(); }

// Must run once per wait, since it adds the current time to a duration: 2 seconds requested at
// time 10 become 12.
void RoutineScheduler::StampWait(RoutineWait& w) const {
    w.frame = time_->frameCount;
    w.stamp = stamp_;
    if (w.kind == WaitKind::Seconds) w.until += time_->time;
    if (w.kind == WaitKind::SecondsRealtime) w.until += time_->realtimeSinceStartup;
}

RoutineHandle RoutineScheduler::Start(Routine r, Behaviour* owner) {
    if (!r.valid()) return {};
    auto e = std::make_unique<RoutineEntry>();
    e->id = nextId_++;
    e->scheduler = this;
    e->owner = owner;
    // Tells a routine started without an owner from one whose owner has since been destroyed;
    // RunPhase stops the latter.
    e->owned = owner != nullptr;
    Routine::Handle h = r.Release();
    h.promise().entry = e.get();
    e->stack.push_back(h);
    RoutineEntry* raw = e.get();
    entries_.push_back(std::move(e));
    // Copied first, because the routine runs up to its first wait inside Drive and Sweep may then
    // delete the entry.
    const RoutineHandle handle{raw->id};
    Drive(*raw);
    if (phaseDepth_ == 0) Sweep();
    return handle;
}

void RoutineScheduler::Drive(RoutineEntry& e) {
    e.running = true;
    while (!e.stopped) {
        Routine::Handle h = e.stack.back();
        h.resume();
        if (e.stopped) break;
        // An exception in a child is not passed to its parent: it is logged and the whole routine
        // ends.
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                CoreError(std::string("routine failed: ") + ex.what());
            } catch (...) {
                CoreError("routine failed with an unknown exception");
            }
            e.stopped = true;
            break;
        }
        if (h.done()) {
            e.stack.pop_back();
            h.destroy();
            if (e.stack.empty()) {
                e.finished = true;
                break;
            }
            continue;  // the waiting parent goes on at once
        }
        if (h.promise().wait.kind == WaitKind::Child) continue;  // run the child now
        break;
    }
    // While running is set, the stop functions just mark the entry, since a coroutine that is
    // executing must not be destroyed. Its frames are released here, once control has come back.
    e.running = false;
    if (e.stopped || e.finished) DestroyFrames(e);
}

void RoutineScheduler::DestroyFrames(RoutineEntry& e) {
    // Innermost first; a frame's locals may stop other routines while they go.
    while (!e.stack.empty()) {
        Routine::Handle h = e.stack.back();
        e.stack.pop_back();
        h.destroy();
    }
}

RoutineEntry* RoutineScheduler::Find(uint64_t id) const {
    for (auto& e : entries_)
        if (e->id == id) return e.get();
    return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!h) return;
    RoutineEntry* e = Find(h.id);
    if (!e || e->stopped || e->finished) return;
    e->stopped = true;
    if (!e->running) DestroyFrames(*e);
}

void RoutineScheduler::StopOwner(const Behaviour* owner) {
    if (!owner) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry* e = entries_[i].get();
        if (e->owner.Get() != owner || e->stopped || e->finished) continue;
        e->stopped = true;
        if (!e->running) DestroyFrames(*e);
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry* e = entries_[i].get();
        if (e->stopped || e->finished) continue;
        e->stopped = true;
        if (!e->running) DestroyFrames(*e);
    }
    if (phaseDepth_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    if (!h) return false;
    RoutineEntry* e = Find(h.id);
    return e && !e->stopped && !e->finished;
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->stopped && !e->finished; }));
}

bool RoutineScheduler::Satisfied(const RoutineWait& w, bool endOfFrame) const {
    // If a phase raises stamp_ from 4 to 5, a wait made in it carries 5 and is refused. The phase
    // ends at 6 and the next runs at 7, so the wait can then pass, even within the same frame.
    if (w.stamp >= stamp_) return false;  // suspended during this phase
    if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
    const TimeState& t = *time_;
    switch (w.kind) {
        case WaitKind::None: return true;
        case WaitKind::NextFrame: return t.frameCount > w.frame;
        case WaitKind::EndOfFrame: return false;
        // Needs a later frame as well, so a wait of 0 seconds still lasts until the next frame.
        case WaitKind::Seconds: return t.frameCount > w.frame && t.time + kTimeEpsilon >= w.until;
        case WaitKind::SecondsRealtime:
            return t.frameCount > w.frame && t.realtimeSinceStartup + kTimeEpsilon >= w.until;
        case WaitKind::Predicate: return !w.resumeWhen || w.resumeWhen();
        case WaitKind::Async: return !w.op || w.op->isDone();
        case WaitKind::Handle: return !IsRunning(w.handle);
        case WaitKind::Child: return false;
    }
    return false;
}

void RoutineScheduler::RunPhase(bool endOfFrame) {
    ++stamp_;
    ++phaseDepth_;
    // Routines started during the phase are added past n and are not visited until the next one.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* e = entries_[i].get();
        if (e->stopped || e->finished || e->running || e->stack.empty()) continue;
        if (e->owned && !e->owner) {
            e->stopped = true;
            DestroyFrames(*e);
            continue;
        }
        if (!Satisfied(e->stack.back().promise().wait, endOfFrame)) continue;
        Drive(*e);
    }
    --phaseDepth_;
    ++stamp_;  // waits made after the phase belong to the next one
    if (phaseDepth_ == 0) Sweep();
}

void RoutineScheduler::RunUpdatePhase() { RunPhase(false); }
void RoutineScheduler::RunEndOfFramePhase() { RunPhase(true); }

void RoutineScheduler::Sweep() {
    // A running entry is kept even when stopped, because a Drive further up the call stack still
    // uses it.
    std::erase_if(entries_, [](auto& e) { return (e->stopped || e->finished) && !e->running; });
}

}  // namespace engine
