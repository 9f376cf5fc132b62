/*
 * Formats and parses dates, countdowns, integers and Base64, vets file names, and replaces files
 * through a temporary copy. The four public date methods are thin wrappers over FormatDate and
 * ParseDate, which share one month, day, year layout, so a change to one needs the same change in
 * the other. File writes all go through TryWriteFileAtomic, which reports its error as text and
 * leaves the logging to its caller. The parsers of dates and integers report bad input through
 * their return value, while DecodeBase64 throws.
 */
#include "core/Utils.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include <ctime>

#include "engine/core/Time.h"
#include "engine/platform/Culture.h"
#include "engine/text/Utf8.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace Quillfen::Utilities {
namespace {
// The index of a character is its 6-bit value. DecodeBase64 spells out the same order as offsets
// 0, 26, 52, 62 and 63, so the two must agree.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Two(unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02u", v % 100);
    return b;
}

// Writes month, day and year with the current culture's separators. Milliseconds are dropped, so a
// value read back is cut to whole seconds. With "/" and ":" as separators, 5 March 2024
// 07:08:09.250 gives "03/05/2024 07:08:09".
std::string FormatDate(const DateTime& time, bool withTime) {
    const auto& c = engine::CultureInfo::Current();
    // floor rounds towards earlier days, so times before 1970, which have negative counts, still
    // land on their own day and leave a time of day that is not negative.
    const local_days day = floor<days>(time);
    const year_month_day ymd(day);
    char year[8];
    std::snprintf(year, sizeof year, "%04d", static_cast<int>(ymd.year()));
    std::string out = Two(static_cast<unsigned>(ymd.month())) + c.dateSeparator + Two(static_cast<unsigned>(ymd.day())) +
                      c.dateSeparator + year;
    if (withTime) {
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
    // Reads exactly n digits. On failure the text is not consumed, but value may already hold a
    // partial number.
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
        // substr clamps to what is left, so a text shorter than lit compares unequal instead of
        // reading past the end.
        if (s.substr(0, lit.size()) != lit) return false;
        s.remove_prefix(lit.size());
        return true;
    }
    // `sep` when given; otherwise the non-digit text up to the next digit (1 to 4 bytes),
    // which becomes `sep` for the next field.
    bool Separator(std::string& sep) {
        if (!sep.empty()) return Literal(sep);
        // Counts up to 5 so that a run of exactly 4 bytes can be told from a longer one, which is
        // refused. The limit is in bytes, so a multi-byte character uses up several.
        size_t n = 0;
        while (n < s.size() && n < 5 && (s[n] < '0' || s[n] > '9')) ++n;
        if (n == 0 || n > 4) return false;
        sep.assign(s.substr(0, n));
        s.remove_prefix(n);
        return true;
    }
};

// The pattern with the given separators; empty ones are taken from the text (the same
// separator between all date fields, and between all time fields).
bool ParseWith(std::string_view text, bool withTime, std::string dateSep, std::string timeSep, DateTime& result) {
    // The separators are the function's own copies: the first Separator call fills an empty one
    // and the second must match it. "03.05.2024" passes with ".", while "03.05/2024" fails at the
    // slash.
    Cursor cur{text};
    int mo, d, y, h = 0, mi = 0, se = 0;
    if (!cur.Digits(2, mo) || !cur.Separator(dateSep) || !cur.Digits(2, d) || !cur.Separator(dateSep) ||
        !cur.Digits(4, y))
        return false;
    if (withTime && (!cur.Literal(" ") || !cur.Digits(2, h) || !cur.Separator(timeSep) || !cur.Digits(2, mi) ||
                     !cur.Separator(timeSep) || !cur.Digits(2, se)))
        return false;
    // Leftover text is an error, so the short form does not accept a date that is followed by a
    // time.
    if (!cur.s.empty()) return false;
    // ok() checks the day against the month and leap years: 02/29/2024 passes and 02/29/2023 does
    // not. The fields come from digits alone and cannot be negative, so upper limits are enough
    // for the time.
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || se > 59) return false;
    result = MakeDateTime(y, static_cast<unsigned>(mo), static_cast<unsigned>(d), h, mi, se);
    return true;
}

// The current culture's form first; then the same pattern written under another culture, so
// a stored date stays readable after the player changes region.
bool ParseDate(std::string_view text, bool withTime, DateTime& result) {
    result = MinDateTime();
    const auto& c = engine::CultureInfo::Current();
    // ParseWith reads an empty separator as "take it from the text", so the strict attempt is made
    // only when the culture supplies both.
    if (!c.dateSeparator.empty() && !c.timeSeparator.empty() &&
        ParseWith(text, withTime, c.dateSeparator, c.timeSeparator, result))
        return true;
    // Only the separators are flexible here. The order stays month, day, year, so "25.12.2024"
    // fails because there is no month 25.
    if (ParseWith(text, withTime, {}, {}, result)) return true;
    result = MinDateTime();
    return false;
}
}  // namespace

// Does not validate the time: the parts are simply added, so hour 24 becomes midnight of the next
// day. ParseWith checks its ranges before calling this.
DateTime MakeDateTime(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return DateTime(local_days{year{y} / month{mo} / day{d}}.time_since_epoch() + hours{h} + minutes{mi} + seconds{s});
}

DateTime MinDateTime() { return MakeDateTime(1, 1, 1); }

DateTime ToLocalDateTime(system_clock::time_point instant) {
    // localtime_r works in whole seconds, so the milliseconds are split off and added back at the
    // end. Flooring keeps that remainder between 0 and 999 even before 1970: an instant 1 ms
    // before the epoch is second -1 plus 999 ms.
    const auto ms = floor<milliseconds>(instant);
    const std::time_t secs = system_clock::to_time_t(floor<seconds>(ms));
    std::tm tm{};
    localtime_r(&secs, &tm);
    // tm counts years from 1900 and months from 0, hence the two offsets.
    return MakeDateTime(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1), static_cast<unsigned>(tm.tm_mday),
                        tm.tm_hour, tm.tm_min, tm.tm_sec) +
           (ms - floor<seconds>(ms));
}

DateTime Now() { return ToLocalDateTime(engine::WallClock::Now()); }

// An empty text counts as blank. The cast matters because isspace is undefined for negative char
// values, which bytes above 0x7F can be.
bool Utils::IsBlank(std::string_view s) {
    for (char ch : s)
        if (!std::isspace(static_cast<unsigned char>(ch))) return false;
    return true;
}

bool Utils::TryParseInt(std::string_view text, int& value) {
    size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return false;
    size_t e = text.find_last_not_of(" \t\r\n");
    std::string s(text.substr(b, e - b + 1));
    try {
        size_t used = 0;
        long long v = std::stoll(s, &used, 10);
        // used stops at the first character that is not part of the number, so "12px" is refused.
        // Parsing as long long lets 2147483648 be read and then rejected by the range check;
        // larger overflows throw and end in the catch. value is written only on success.
        if (used != s.size() || v < INT32_MIN || v > INT32_MAX) return false;
        value = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

bool Utils::IsSaveFileExist(std::string_view fileName) {
    std::error_code ec;
    // The error_code overload does not throw for file system errors; a failed query, like a folder
    // of that name, gives false.
    return fs::is_regular_file(engine::Paths::PersistentDataPath() / std::string(fileName), ec);
}

bool Utils::DeleteSaveFile(std::string_view fileName) {
    const fs::path path = engine::Paths::PersistentDataPath() / std::string(fileName);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    // remove can return false without setting ec when the file vanished after the check above, so
    // the log line then uses a text of its own.
    if (!fs::remove(path, ec) || ec) {
        Logger::Error(ec ? ec.message() : "cannot delete " + path.string(), Logger::TAG);
        return false;
    }
    return true;
}

std::optional<std::string> Utils::SafeFileName(std::string_view itemName) {
    // Logs the reason and at most the first 64 bytes of the name, so an overlong one cannot flood
    // the log.
    auto refuse = [&](std::string_view why) -> std::optional<std::string> {
        Logger::Error("no file name for item \"" + engine::EncodeUtf8(engine::DecodeUtf8(itemName.substr(0, 64))) + "\": " +
                          std::string(why),
                      Logger::TAG);
        return std::nullopt;
    };
    if (itemName.empty()) return refuse("empty");
    if (itemName.size() > MAX_FILE_NAME_BYTES) return refuse("too long");
    // Covers "." and "..", which mean folders. A dot beside other characters, as in ".a", is
    // allowed.
    if (itemName.find_first_not_of('.') == std::string_view::npos) return refuse("dots only");
    for (char ch : itemName) {
        // Without the cast, UTF-8 bytes from 0x80 up could be negative and be taken for control
        // characters. They pass this loop and are judged by the check after it.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return refuse("control character");
        if (c == '/' || c == '\\' || c == ':') return refuse("path separator");
    }
    // The name must survive decoding and encoding byte for byte.
    if (engine::EncodeUtf8(engine::DecodeUtf8(itemName)) != itemName) return refuse("invalid UTF-8");
    return std::string(itemName);
}

bool Utils::TryWriteFileAtomic(const fs::path& path, std::span<const uint8_t> bytes, std::string& error) {
    // A path ending in a separator has no file name; without this check the temporary file would
    // be created inside that folder as ".tmp".
    if (path.filename().empty()) {
        error = "cannot write " + path.string() + ": no file name";
        return false;
    }
    // += extends the whole name, so "a.dat" becomes "a.dat.tmp" in the same folder, where the
    // rename need not cross file systems. Two simultaneous writers of one path would share this
    // file.
    fs::path tmp = path;
    tmp += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // Pushes buffered bytes out now, so that a write error shows in the stream state
            // tested next. The enclosing block then closes the file before the rename.
            out.flush();
        }
        if (!out) {
            error = "cannot write " + tmp.string();
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    }
    return true;
}

bool Utils::WriteFileAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
    std::string error;
    // SaveFile calls the same worker directly because it logs under another tag.
    if (TryWriteFileAtomic(path, bytes, error)) return true;
    Logger::Error(error, Logger::TAG);
    return false;
}

bool Utils::WriteFileAtomic(const fs::path& path, std::string_view text) {
    return WriteFileAtomic(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string Utils::StreamingAssetPath(std::string_view dataPath) {
    return (engine::Paths::PackagedDataPath() / std::string(dataPath)).string();
}

int64_t Utils::GetTimeStamp() {
    return duration_cast<milliseconds>(engine::WallClock::Now().time_since_epoch()).count();
}

std::string Utils::GetTimeString(double totalSeconds) {
    // Fractions are cut, not rounded, so 59.9 gives "0:59". For 3725.9, s is 3725 and the hour
    // part 1; the remainder 125.9 gives 2 minutes and 5 seconds, hence "1:02:05".
    const auto s = static_cast<int64_t>(totalSeconds);
    char out[64];
    if (s >= 3600) {
        const int64_t hoursPart = s / 3600;
        const double r = std::fmod(totalSeconds, 3600.0);
        const int64_t minutesPart = static_cast<int64_t>(r) / 60;
        const auto secondsPart = static_cast<int64_t>(std::fmod(r, 60.0));
        std::snprintf(out, sizeof out, "%lld:%02lld:%02lld", static_cast<long long>(hoursPart),
                      static_cast<long long>(minutesPart), static_cast<long long>(secondsPart));
    } else {
        const int64_t minutesPart = s / 60;
        const auto secondsPart = static_cast<int64_t>(std::fmod(totalSeconds, 60.0));
        std::snprintf(out, sizeof out, "%lld:%02lld", static_cast<long long>(minutesPart), static_cast<long long>(secondsPart));
    }
    return out;
}

std::string Utils::ConvertDateTimeToString(const DateTime& time) { return FormatDate(time, true); }
std::string Utils::ConvertDateTimeToShortDateString(const DateTime& time) { return FormatDate(time, false); }
bool Utils::TryParseDateTimeExact(std::string_view time, DateTime& result) { return ParseDate(time, true, result); }
bool Utils::TryParseShortDateString(std::string_view time, DateTime& result) { return ParseDate(time, false, result); }

std::string Utils::EncodeBase64(std::string_view content) {
    std::string out;
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((content.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < content.size(); i += 3) {
        // Packs three bytes into 24 bits and cuts them into four 6-bit indexes: "Man" becomes
        // "TWFu". The top index needs no mask because v has no higher bits.
        const uint32_t v = static_cast<uint8_t>(content[i]) << 16 | static_cast<uint8_t>(content[i + 1]) << 8 |
                           static_cast<uint8_t>(content[i + 2]);
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], kAlphabet[v & 63]};
    }
    // One or two bytes are left over. Missing bits count as zero and "=" fills the group: "M"
    // gives "TQ==" and "Ma" gives "TWE=".
    if (const size_t rest = content.size() - i; rest > 0) {
        uint32_t v = static_cast<uint8_t>(content[i]) << 16;
        if (rest == 2) v |= static_cast<uint8_t>(content[i + 1]) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Utils::DecodeBase64(std::string_view encodeStr) {
    static const FormatException invalid(
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding "
        "characters, or an illegal character among the padding characters.");
    std::string text;  // without white space, which is allowed anywhere
    for (char ch : encodeStr)
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') text += ch;
    // An empty or all-blank text passes this test and decodes to an empty string.
    if (text.size() % 4 != 0) throw invalid;
    // Counts up to three trailing "=" so that too many can be detected. One placed earlier reaches
    // the loop below and throws there.
    size_t padding = 0;
    while (padding < text.size() && padding < 3 && text[text.size() - 1 - padding] == '=') ++padding;
    if (padding > 2) throw invalid;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    // acc collects 6 bits per character and bits counts those not yet written. For "TWE=" the
    // count goes 6, 12 to 4, then 10 to 2: two bytes come out and the last 2 bits are dropped. Old
    // bits shift out of the top of acc, and the 0xff mask hides the rest.
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < text.size() - padding; ++i) {
        const char ch = text[i];
        int v;
        if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
        else if (ch == '+') v = 62;
        else if (ch == '/') v = 63;
        else throw invalid;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xff);
        }
    }
    return out;
}

}  // namespace Quillfen::Utilities
