/*
 * Checks the engine's frame clock in its virtual and real modes, and the separate wall clock. With
 * the virtual clock, time moves only by the lengths passed to Step, so the results can be compared
 * exactly. The real clock is measured around short sleeps, so those checks mostly use bounds.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace engine;
using namespace std::chrono;

namespace {

TEST(Time, VirtualClockMovesOnlyByTheSteps) {
    Engine engine;
    EXPECT_EQ(Time::frameCount(), 0u);
    engine.Step(0.25f);
    engine.Step(0.25f);
    Time::SetTimeScale(0.5f);
    engine.Step(0.5f);
    EXPECT_EQ(Time::frameCount(), 3u);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
    // Scaled time is 0.25 + 0.25 + 0.5 * 0.5 = 0.75, while unscaled time is the full 1.0.
    EXPECT_FLOAT_EQ(Time::time(), 0.75f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
    std::this_thread::sleep_for(milliseconds(5));
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f) << "no real time leaks in";
    Time::SetTimeScale(-1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST(Time, RealClockMeasuresFramesAndClampsLongOnes) {
    Engine engine({.clock = ClockKind::Real});
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f) << "the first frame has no length";
    std::this_thread::sleep_for(milliseconds(20));
    engine.RunFrame();
    EXPECT_GE(Time::unscaledDeltaTime(), 0.015f);
    EXPECT_LE(Time::unscaledDeltaTime(), engine.time().maximumDeltaTime);
    // The cap is now below the 5 ms sleep, so the frame reports exactly the cap. The time since
    // startup is not capped and still includes both sleeps.
    engine.time().maximumDeltaTime = 0.001f;
    std::this_thread::sleep_for(milliseconds(5));
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.001f);
    EXPECT_GE(Time::realtimeSinceStartup(), 0.025f);
}

TEST(WallClock, PinnedOffsetAndReset) {
    const auto t0 = sys_days{2024y / March / 5} + 12h;
    WallClock::Set(t0);
    EXPECT_TRUE(WallClock::IsPinned());
    EXPECT_EQ(WallClock::Now(), t0);
    WallClock::Advance(hours(25));
    EXPECT_EQ(WallClock::Now(), t0 + hours(25));

    // An offset replaces the pinned time, and the clock runs again.
    WallClock::SetOffset(hours(-48));
    EXPECT_FALSE(WallClock::IsPinned());
    auto lag = system_clock::now() - WallClock::Now();
    // The tolerance covers the time between the two clock readings.
    EXPECT_NEAR(duration<double>(lag).count(), 48 * 3600.0, 5.0);
    // Without a pin, Advance shifts the offset: -48 h + 48 h = 0.
    WallClock::Advance(hours(48));
    EXPECT_NEAR(duration<double>(system_clock::now() - WallClock::Now()).count(), 0.0, 5.0);

    WallClock::Set(t0);
    WallClock::Reset();
    EXPECT_NEAR(duration<double>(system_clock::now() - WallClock::Now()).count(), 0.0, 5.0);
}

}  // namespace
