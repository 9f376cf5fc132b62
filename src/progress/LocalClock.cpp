/*
 * Converts the wall clock to local date and time, does second-based arithmetic on it at
 * millisecond resolution, and passes the text form on to the shared date utilities.
 */
#include "progress/LocalClock.h"

#include <cmath>
#include <ctime>
#include <type_traits>

#include "core/Utils.h"
#include "engine/core/Time.h"

namespace Marrowick {

// The header spells the type out again; this stops the build if the two definitions drift apart.
static_assert(std::is_same_v<DateTime, Quillfen::Utilities::DateTime>);

DateTime LocalNow() {
    using namespace std::chrono;
    const auto now = time_point_cast<milliseconds>(engine::WallClock::Now());
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    // Adds the zone offset valid at that moment, summer time included: at UTC+2, 10:00 UTC becomes
    // 12:00.
    return DateTime{now.time_since_epoch() + seconds{local.tm_gmtoff}};
}

DateTime AddSeconds(DateTime time, double seconds) {
    return time + std::chrono::milliseconds{static_cast<long long>(std::llround(seconds * 1000.0))};
}

double SecondsBetween(DateTime from, DateTime to) { return static_cast<double>((to - from).count()) / 1000.0; }

std::string ToLongDateString(DateTime time) { return Quillfen::Utilities::Utils::ConvertDateTimeToString(time); }

bool TryParseLongDate(const std::string& text, DateTime& result) {
    return Quillfen::Utilities::Utils::TryParseDateTimeExact(text, result);
}

}  // namespace Marrowick
