#pragma once
// Shared set-up for the progress tests: a fresh preferences store, built-in settings,
// a pinned wall clock, captured log lines and counting event listeners.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Logger.h"
#include "core/OfflineData.h"
#include "core/events/Channels.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "core/GameSettings.h"
#include "progress/LocalClock.h"
#include "progress/ServiceHooks.h"

namespace Marrowick::testsupport {
using Quillfen::Utilities::OfflineData;

// Records the order of notifications across listeners.
struct Recorder {
    std::vector<std::string> calls;
};

struct BasicProbe : BasicEventListener {
    std::string label;
    Recorder* recorder = nullptr;
    int count = 0;
    void OnEventRaised() override {
        ++count;
        if (recorder) recorder->calls.push_back(label);
    }
};

struct IntProbe : GameEventListenerBase<int> {
    std::vector<int> values;
    void OnEventRaised(int value) override { values.push_back(value); }
};

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSettings::ResetToDefaults();
        ServiceHooks::Get() = {};
        // 23 December 2026 around noon.
        engine::WallClock::Set(engine::WallClock::TimePoint{std::chrono::seconds{1798027200}});
        now = LocalNow();
    }
    void TearDown() override {
        engine::WallClock::Reset();
        ServiceHooks::Get() = {};
        GameSettings::ResetToDefaults();
        engine::Preferences::CloseInstance();
    }

    void Advance(double seconds) {
        engine::WallClock::Advance(std::chrono::milliseconds{static_cast<long long>(seconds * 1000)});
        now = LocalNow();
    }
    // The long stored form of now + offset seconds.
    std::string At(double offsetSeconds) const { return ToLongDateString(AddSeconds(now, offsetSeconds)); }

    size_t ErrorsContaining(const std::string& part) const {
        engine::LogLevel level = engine::LogLevel::Error;
        return log.Count(part, &level);
    }

    engine::ScopedDataRoots roots;
    engine::LogCapture log;
    DateTime now{};
};

}  // namespace Marrowick::testsupport
