#pragma once
// Frame time of the running Engine and the injectable local wall clock.
#include <chrono>
#include <cstdint>

namespace engine {

struct TimeState {
    uint64_t frameCount = 0;          // frames started so far; 1 during the first frame
    double time = 0;                  // scaled seconds at the start of this frame
    double unscaledTime = 0;          // unscaled seconds at the start of this frame
    double realtimeSinceStartup = 0;  // clock seconds since the engine started (frame start)
    float deltaTime = 0;              // scaled length of this frame
    float unscaledDeltaTime = 0;      // unscaled length of this frame
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3;  // clamp of measured frames (real clock only)
};

// Static view of the current Engine's time (zeros when no engine exists).
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    // Live on the real clock, frame start on the virtual clock.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
};

// The local "now" that days, hearts and gifts read. Tests pin or shift it.
class WallClock {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;
    using Duration = Clock::duration;

    static TimePoint Now();
    // Pins the clock at t (it stays there until moved).
    static void Set(TimePoint t);
    // Moves a pinned clock by d, or adds d to the offset of a running one.
    static void Advance(Duration d);
    // Runs with the system clock shifted by d.
    static void SetOffset(Duration d);
    // Back to the plain system clock.
    static void Reset();
    static bool IsPinned();
};

}  // namespace engine
