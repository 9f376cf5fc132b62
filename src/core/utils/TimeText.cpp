/*
 * Reads the wall clock as milliseconds and formats a number of seconds as countdown text, dropping
 * fractions instead of rounding.
 */
#include "core/utils/TimeText.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"

using namespace std::chrono;

namespace Quillfen::Utilities {

int64_t TimeText::GetTimeStamp() {
    return duration_cast<milliseconds>(engine::WallClock::Now().time_since_epoch()).count();
}

std::string TimeText::GetTimeString(double totalSeconds) {
    const auto s = static_cast<int64_t>(totalSeconds);
    char out[64];
    // The leading part is not padded: 75.5 gives "1:15", and 59.9 gives "0:59".
    if (s >= 3600) {
        const int64_t hoursPart = s / 3600;
        // The rest after whole hours is split again: 3725.9 leaves 125.9, so the minutes are 2,
        // the seconds 5 and the text "1:02:05".
        const double r = std::fmod(totalSeconds, 3600.0);
        const int64_t minutesPart = static_cast<int64_t>(r) / 60;
        const auto secondsPart = static_cast<int64_t>(std::fmod(r, 60.0));
        std::snprintf(out, sizeof out, "%lld:%02lld:%02lld", static_cast<long long>(hoursPart),
                      static_cast<long long>(minutesPart), static_cast<long long>(secondsPart));
    } else {
        const int64_t minutesPart = s / 60;
        const auto secondsPart = static_cast<int64_t>(std::fmod(totalSeconds, 60.0));
        std::snprintf(out, sizeof out, "%lld:%02lld", static_cast<long long>(minutesPart),
                      static_cast<long long>(secondsPart));
    }
    return out;
}

}  // namespace Quillfen::Utilities
