/*
 * Formats DateTime values as text, reads them back, and builds them from parts or from the clock.
 * The order is fixed as month, day, four-digit year, then optionally a 24-hour time; only the
 * separators follow the culture. Reading goes from ParseDate through ParseWith to Cursor, which
 * consumes the text from the left. The values are local wall-clock times and carry no time zone.
 */
#include "core/utils/Dates.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Time.h"
#include "engine/platform/Culture.h"

using namespace std::chrono;

namespace Quillfen::Utilities {
namespace {
std::string Two(unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02u", v % 100);
    return b;
}

std::string FormatDate(const DateTime& time, bool withTime) {
    const auto& c = engine::CultureInfo::Current();
    // floor rounds towards the past, so a moment before 1970 still gets its own day and a time of
    // day that is not negative.
    const local_days day = floor<days>(time);
    const year_month_day ymd(day);
    char year[8];
    std::snprintf(year, sizeof year, "%04d", static_cast<int>(ymd.year()));
    std::string out = Two(static_cast<unsigned>(ymd.month())) + c.dateSeparator +
                      Two(static_cast<unsigned>(ymd.day())) + c.dateSeparator + year;
    if (withTime) {
        // Milliseconds are not written, so a value that is stored and read back is cut to whole
        // seconds.
        const hh_mm_ss<milliseconds> t(time - day);
        out += " " + Two(static_cast<unsigned>(t.hours().count())) + c.timeSeparator +
               Two(static_cast<unsigned>(t.minutes().count())) + c.timeSeparator +
               Two(static_cast<unsigned>(t.seconds().count()));
    }
    return out;
}

// Exact-pattern reader over the text.
struct Cursor {
    std::string_view s;
    // Consumes exactly n digits: with n = 2, "0715" gives 7 and leaves "15". On failure the text
    // is not advanced, but value may already have changed.
    bool Digits(size_t n, int& value) {
        if (s.size() < n) return false;
        value = 0;
        for (size_t i = 0; i < n; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            value = value * 10 + (s[i] - '0');
        }
        s.remove_prefix(n);
        return true;
    }
    bool Literal(std::string_view lit) {
        if (s.substr(0, lit.size()) != lit) return false;
        s.remove_prefix(lit.size());
        return true;
    }
    // `sep` when given; otherwise the non-digit text up to the next digit (1 to 4 bytes),
    // which becomes `sep` for the next field.
    bool Separator(std::string& sep) {
        // Once a separator is known it must repeat, so "07/04-2024" fails at the "-".
        if (!sep.empty()) return Literal(sep);
        size_t n = 0;
        while (n < s.size() && n < 5 && (s[n] < '0' || s[n] > '9')) ++n;
        // The scan stops at 5, one past the limit, which is how an overlong separator is told from
        // one of exactly four bytes.
        if (n == 0 || n > 4) return false;
        sep.assign(s.substr(0, n));
        s.remove_prefix(n);
        return true;
    }
};

// The pattern with the given separators; empty ones are taken from the text (the same
// separator between all date fields, and between all time fields).
bool ParseWith(std::string_view text, bool withTime, std::string dateSep, std::string timeSep, DateTime& result) {
    Cursor cur{text};
    int mo, d, y, h = 0, mi = 0, se = 0;
    if (!cur.Digits(2, mo) || !cur.Separator(dateSep) || !cur.Digits(2, d) || !cur.Separator(dateSep) ||
        !cur.Digits(4, y))
        return false;
    if (withTime && (!cur.Literal(" ") || !cur.Digits(2, h) || !cur.Separator(timeSep) || !cur.Digits(2, mi) ||
                     !cur.Separator(timeSep) || !cur.Digits(2, se)))
        return false;
    // Trailing text is refused, so a full date and time does not pass as a short date.
    if (!cur.s.empty()) return false;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() rejects days the month lacks, such as 02/30. result is written only after all checks
    // have passed.
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || se > 59) return false;
    result = MakeDateTime(y, static_cast<unsigned>(mo), static_cast<unsigned>(d), h, mi, se);
    return true;
}

// The current culture's form first; then the same pattern written under another culture, so
// a stored date stays readable after the player changes region.
bool ParseDate(std::string_view text, bool withTime, DateTime& result) {
    result = MinDateTime();
    const auto& c = engine::CultureInfo::Current();
    // ParseWith takes an empty separator to mean "read it from the text", so the strict attempt
    // needs both to be set, even for a date without time.
    if (!c.dateSeparator.empty() && !c.timeSeparator.empty() &&
        ParseWith(text, withTime, c.dateSeparator, c.timeSeparator, result))
        return true;
    // Only the separators are relaxed: "07.04.2024" is still read as July 4, whatever the region
    // that wrote it.
    if (ParseWith(text, withTime, {}, {}, result)) return true;
    result = MinDateTime();
    return false;
}
}  // namespace

// Checks nothing itself; ParseWith validates the parts before calling it.
DateTime MakeDateTime(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return DateTime(local_days{year{y} / month{mo} / day{d}}.time_since_epoch() + hours{h} + minutes{mi} + seconds{s});
}

// January 1 of year 1, which also marks a date that could not be read.
DateTime MinDateTime() { return MakeDateTime(1, 1, 1); }

DateTime ToLocalDateTime(system_clock::time_point instant) {
    // localtime_r works in whole seconds, so the instant is split and the remaining 0 to 999
    // milliseconds are added back at the end.
    const auto ms = floor<milliseconds>(instant);
    const std::time_t secs = system_clock::to_time_t(floor<seconds>(ms));
    std::tm tm{};
    localtime_r(&secs, &tm);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 6 mean July 2024.
    return MakeDateTime(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1), static_cast<unsigned>(tm.tm_mday),
                        tm.tm_hour, tm.tm_min, tm.tm_sec) +
           (ms - floor<seconds>(ms));
}

DateTime Now() { return ToLocalDateTime(engine::WallClock::Now()); }

std::string Dates::ConvertDateTimeToString(const DateTime& time) { return FormatDate(time, true); }
std::string Dates::ConvertDateTimeToShortDateString(const DateTime& time) { return FormatDate(time, false); }
// On failure both parsers leave result at MinDateTime, not at its earlier value.
bool Dates::TryParseDateTimeExact(std::string_view time, DateTime& result) { return ParseDate(time, true, result); }
bool Dates::TryParseShortDateString(std::string_view time, DateTime& result) { return ParseDate(time, false, result); }

}  // namespace Quillfen::Utilities
