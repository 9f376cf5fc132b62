#pragma once
// Shared set-up for the progress tests: a fresh preferences store, built-in settings,
// a fixed wall clock, captured log lines and counting event listeners.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/events/BasicEvent.h"
#include "core/events/IntEvent.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "levels/GameSettings.h"
#include "progress/CoreBridge.h"

namespace Marrowick::testsupport {

// Records the order of notifications across listeners.
struct Recorder {
    std::vector<std::string> calls;
};

struct BasicProbe : EventChannelListener<> {
    std::string name;
    Recorder* recorder = nullptr;
    int count = 0;
    std::function<void()> onRaise;
    void OnEventRaised() override {
        ++count;
        if (recorder) recorder->calls.push_back(name);
        if (onRaise) onRaise();
    }
};

struct IntProbe : EventChannelListener<int> {
    std::vector<int> values;
    void OnEventRaised(int value) override { values.push_back(value); }
};

// 23 December 2026, 12:00:00 local time.
inline bridge::DateTime FixedMoment() {
    using namespace std::chrono;
    return bridge::DateTime{local_days{year{2026} / December / 23}} + hours{12};
}

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSettings::ResetToDefaults();
        bridge::GetHooks() = {};
        SetNow(FixedMoment());
    }
    void TearDown() override {
        bridge::testing::SetNow(nullptr);
        bridge::GetHooks() = {};
        GameSettings::ResetToDefaults();
        engine::Preferences::CloseInstance();
    }

    void SetNow(bridge::DateTime t) {
        now = t;
        bridge::testing::SetNow(&now);
    }
    void Advance(double seconds) { SetNow(bridge::AddSeconds(now, seconds)); }
    // The long stored form of now + offset seconds.
    std::string At(double offsetSeconds) const {
        return bridge::ConvertDateTimeToString(bridge::AddSeconds(now, offsetSeconds));
    }

    size_t ErrorsContaining(const std::string& part) const {
        engine::LogLevel level = engine::LogLevel::Error;
        return log.Count(part, &level);
    }

    engine::ScopedDataRoots roots;
    engine::LogCapture log;
    bridge::DateTime now{};
};

}  // namespace Marrowick::testsupport
