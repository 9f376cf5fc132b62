/*
 * Answers time queries from the TimeState of the current Engine, looked up afresh on each call,
 * with fixed fallbacks when no engine exists. The wall clock is separate and works without an
 * engine: its calls share one WallState, which holds a pinned instant or an offset added to the
 * system clock.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
const TimeState* State() {
    Engine* e = Engine::Current();
    return e ? &e->time() : nullptr;
}
}  // namespace

float Time::deltaTime() {
    auto* s = State();
    return s ? s->deltaTime : 0;
}
float Time::unscaledDeltaTime() {
    auto* s = State();
    return s ? s->unscaledDeltaTime : 0;
}
float Time::time() {
    auto* s = State();
    return s ? static_cast<float>(s->time) : 0;
}
double Time::timeAsDouble() {
    auto* s = State();
    return s ? s->time : 0;
}
float Time::unscaledTime() {
    auto* s = State();
    return s ? static_cast<float>(s->unscaledTime) : 0;
}
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() {
    Engine* e = Engine::Current();
    if (!e) return 0;
    return e->clockKind() == ClockKind::Real ? e->ClockNow() : e->time().realtimeSinceStartup;
}
float Time::timeScale() {
    auto* s = State();
    // Falls back to 1 rather than 0, matching the TimeState default.
    return s ? s->timeScale : 1;
}
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0, so -2 gives 0; without an engine the call does nothing.
    if (Engine* e = Engine::Current()) e->time().timeScale = scale < 0 ? 0 : scale;
}
uint64_t Time::frameCount() {
    auto* s = State();
    return s ? s->frameCount : 0;
}

// ---- WallClock ----
namespace {
struct WallState {
    bool pinned = false;
    WallClock::TimePoint pinnedAt{};
    WallClock::Duration offset{};
};
WallState& Wall() {
    static WallState s;
    return s;
}
}  // namespace

WallClock::TimePoint WallClock::Now() {
    auto& w = Wall();
    return w.pinned ? w.pinnedAt : Clock::now() + w.offset;
}
void WallClock::Set(TimePoint t) {
    auto& w = Wall();
    w.pinned = true;
    // The stored offset stays, but Now ignores it while pinned. The ways to unpin, SetOffset and
    // Reset, both overwrite it, so it never comes back.
    w.pinnedAt = t;
}
void WallClock::Advance(Duration d) {
    auto& w = Wall();
    if (w.pinned) w.pinnedAt += d;
    else w.offset += d;
}
void WallClock::SetOffset(Duration d) {
    auto& w = Wall();
    w.pinned = false;
    w.offset = d;
}
void WallClock::Reset() { Wall() = WallState{}; }
bool WallClock::IsPinned() { return Wall().pinned; }

}  // namespace engine
