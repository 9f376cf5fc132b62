#pragma once
// The few core services the progress and round code leans on: the key-value store, the
// logger, the local wall clock with the stored date format, and hooks to subsystems that
// are wired at boot (language, localised texts, popups, friends, content bundles).
// Everything the progress code needs from outside goes through here.
#include <chrono>
#include <functional>
#include <string>

namespace Marrowick::bridge {

// Local wall-clock moment, millisecond resolution.
using DateTime = std::chrono::time_point<std::chrono::local_t, std::chrono::milliseconds>;

// Key-value store.
bool ContainsKey(const std::string& key);
void ClearKey(const std::string& key);
std::string GetString(const std::string& key, const std::string& defaultValue);
void SetString(const std::string& key, const std::string& value);

// Logger.
void LogInfo(const std::string& message, const std::string& tag);
void LogWarning(const std::string& message, const std::string& tag);
void LogError(const std::string& message, const std::string& tag);

// Wall clock and the long stored date format ("MM/dd/yyyy HH:mm:ss").
DateTime Now();
std::string ConvertDateTimeToString(DateTime time);
bool TryParseDateTimeExact(const std::string& text, DateTime& result);
DateTime AddSeconds(DateTime time, double seconds);
double SecondsBetween(DateTime from, DateTime to);  // to - from

// Hooks set by the subsystems that own them; the defaults keep the game running without them.
struct Hooks {
    std::function<std::string()> languageCode;                  // current language code, "EN" by default
    std::function<std::string(const std::string&)> localize;    // text of a key; the key itself by default
    std::function<void(int menuType)> showPopup;                // opens a popup of the menu manager
    std::function<int()> facebookFriendCount;                   // friends the social service knows now
};
Hooks& GetHooks();

std::string CurrentLanguageCode();
std::string Localize(const std::string& key);
void ShowPopup(int menuType);
int FacebookFriendCount();

}  // namespace Marrowick::bridge

// Stand-ins used until the core services are merged in.
namespace Marrowick::bridge::testing {
void SetNow(const DateTime* now);                 // null: the real clock
}  // namespace Marrowick::bridge::testing
