#pragma once
// Local date and time values and the stored date formats.
#include <chrono>
#include <string>
#include <string_view>

namespace Quillfen::Utilities {

// A local date and time (no time zone), millisecond resolution.
using DateTime = std::chrono::local_time<std::chrono::milliseconds>;
DateTime MakeDateTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0);
// The earliest representable value (0001-01-01 00:00:00); failed parses yield it.
DateTime MinDateTime();
// Local date and time of an instant, in the process's time zone.
DateTime ToLocalDateTime(std::chrono::system_clock::time_point instant);
// The engine's wall clock (engine::WallClock, which tests pin) as local time.
DateTime Now();

class Dates {
public:
    static constexpr const char* DATE_TIME_FORMAT = "MM/dd/yyyy HH:mm:ss";
    static constexpr const char* SHORT_DATE_FORMAT = "MM/dd/yyyy";

    // Long "MM/dd/yyyy HH:mm:ss" and short "MM/dd/yyyy" forms with the current culture's
    // separators. Parsing is exact: the whole text must match.
    static std::string ConvertDateTimeToString(const DateTime& time);
    static bool TryParseDateTimeExact(std::string_view time, DateTime& result);
    static std::string ConvertDateTimeToShortDateString(const DateTime& time);
    static bool TryParseShortDateString(std::string_view time, DateTime& result);
};

}  // namespace Quillfen::Utilities
