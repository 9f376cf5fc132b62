/*
 * Gives the progress code its storage, error log, clock and optional outside services as plain
 * functions. Stored values pass straight to the engine's preferences, and times are local
 * wall-clock moments that can be written as text and parsed back to the second. Two function-local
 * statics hold the shared state: the time set for tests and the hooks, whose empty slots fall back
 * to defaults.
 */
#include "progress/CoreBridge.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"

namespace Marrowick::bridge {
namespace {
engine::Preferences& Store() { return engine::Preferences::Instance(); }
// Empty means that Now reads the real clock.
std::optional<DateTime>& FixedNow() {
    static std::optional<DateTime> now;
    return now;
}
}  // namespace

bool ContainsKey(const std::string& key) { return Store().HasKey(key); }
void ClearKey(const std::string& key) { Store().DeleteKey(key); }
// An empty key yields the default without asking the store, the counterpart of SetString, which
// logs an error and stores nothing.
std::string GetString(const std::string& key, const std::string& defaultValue) {
    return key.empty() ? defaultValue : Store().GetString(key, defaultValue);
}
void SetString(const std::string& key, const std::string& value) {
    if (key.empty()) {
        LogError("QuillfenOfflineData - SetString: Key can't null", "[Quillfen]");
        return;
    }
    Store().SetString(key, value);
}

// Informational and warning lines are switched off in this build.
void LogInfo(const std::string&, const std::string&) {}
void LogWarning(const std::string&, const std::string&) {}
void LogError(const std::string& message, const std::string& tag) { engine::Log::Error(tag + message); }

DateTime Now() {
    if (FixedNow()) return *FixedNow();
    auto sys = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    std::time_t secs = std::chrono::system_clock::to_time_t(sys);
    std::tm local{};
    localtime_r(&secs, &local);
    // tm_gmtoff is in seconds east of UTC, so one hour ahead adds 3600 * 1000 ms to the UTC count.
    return DateTime{std::chrono::milliseconds{sys.time_since_epoch().count() + local.tm_gmtoff * 1000}};
}

std::string ConvertDateTimeToString(DateTime time) {
    using namespace std::chrono;
    // floor also finds the right day for moments before 1970, where truncation would land a day
    // late. Milliseconds are dropped: 12:00:00.999 prints as 12:00:00.
    auto day = floor<days>(time);
    year_month_day ymd{day};
    hh_mm_ss hms{floor<seconds>(time - day)};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d %02d:%02d:%02d", unsigned(ymd.month()), unsigned(ymd.day()),
                  int(ymd.year()), int(hms.hours().count()), int(hms.minutes().count()),
                  int(hms.seconds().count()));
    return buf;
}

// result is written only on success, so a caller's default survives a failed parse.
bool TryParseDateTimeExact(const std::string& text, DateTime& result) {
    using namespace std::chrono;
    if (text.size() != 19) return false;
    static const char pattern[] = "00/00/0000 00:00:00";
    for (size_t i = 0; i < 19; ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        // A '0' in the pattern stands for any digit; other characters must match exactly. This
        // runs before std::stoi, which would throw on text that is not a number.
        if (pattern[i] == '0' ? !digit : text[i] != pattern[i]) return false;
    }
    auto num = [&](size_t at, size_t len) { return std::stoi(text.substr(at, len)); };
    year_month_day ymd{year{num(6, 4)}, month{unsigned(num(0, 2))}, day{unsigned(num(3, 2))}};
    int h = num(11, 2), m = num(14, 2), s = num(17, 2);
    // Catches what the pattern lets through: 02/29/2023 fails ymd.ok() while 02/29/2024 passes,
    // and year 0000 or hour 24 is refused.
    if (!ymd.ok() || num(6, 4) < 1 || h > 23 || m > 59 || s > 59) return false;
    result = DateTime{local_days{ymd}} + hours{h} + minutes{m} + seconds{s};
    return true;
}

DateTime AddSeconds(DateTime time, double seconds) {
    // Rounds to the nearest millisecond: 1.2346 seconds adds 1235 ms. Negative seconds move back
    // in time.
    return time + std::chrono::milliseconds{static_cast<long long>(std::llround(seconds * 1000.0))};
}

double SecondsBetween(DateTime from, DateTime to) { return (to - from).count() / 1000.0; }

Hooks& GetHooks() {
    static Hooks hooks;
    return hooks;
}
std::string CurrentLanguageCode() { return GetHooks().languageCode ? GetHooks().languageCode() : "EN"; }
std::string Localize(const std::string& key) { return GetHooks().localize ? GetHooks().localize(key) : key; }
// Without a hook the request is dropped silently.
void ShowPopup(int menuType) {
    if (GetHooks().showPopup) GetHooks().showPopup(menuType);
}
int FacebookFriendCount() { return GetHooks().facebookFriendCount ? GetHooks().facebookFriendCount() : 0; }

namespace testing {
// Copies the moment, so the pointer need not outlive the call.
void SetNow(const DateTime* now) {
    if (now) FixedNow() = *now;
    else FixedNow().reset();
}
}  // namespace testing

}  // namespace Marrowick::bridge
