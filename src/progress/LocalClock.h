#pragma once
// The local "now" of the injectable wall clock and the stored long date form
// ("MM/dd/yyyy HH:mm:ss" with the current culture's separators, see core/Utils).
#include <chrono>
#include <string>

namespace Marrowick {

// Same type as Quillfen::Utilities::DateTime: local date and time, millisecond resolution.
using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

// engine::WallClock::Now() in the device's local time.
DateTime LocalNow();
DateTime AddSeconds(DateTime time, double seconds);
// to - from, in seconds.
double SecondsBetween(DateTime from, DateTime to);

// Utils::ConvertDateTimeToString and Utils::TryParseDateTimeExact.
std::string ToLongDateString(DateTime time);
bool TryParseLongDate(const std::string& text, DateTime& result);

}  // namespace Marrowick
