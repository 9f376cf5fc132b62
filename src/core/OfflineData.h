#pragma once
// The game's persistent key-value store: a static facade over the platform preferences with
// a guard against empty keys. Booleans are stored as the integers 1 and 0.
#include <string>
#include <string_view>

namespace Quillfen::Utilities {

class OfflineData {
public:
    static bool ContainsKey(std::string_view key);
    static void ClearKey(std::string_view key);

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // True only when the stored integer is 1.
    static bool GetBool(std::string_view key, bool defaultValue = false);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);
};

}  // namespace Quillfen::Utilities
