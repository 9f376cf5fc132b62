/*
 * Forwards typed reads and writes to the one preferences store. With an empty key, typed reads
 * return the caller's default and writes log an error and change nothing.
 */
#include "core/OfflineData.h"

#include "core/Logger.h"
#include "engine/platform/Preferences.h"

namespace Quillfen::Utilities {
namespace {
engine::Preferences& Store() { return engine::Preferences::Instance(); }
}  // namespace

bool OfflineData::ContainsKey(std::string_view key) { return Store().HasKey(key); }

void OfflineData::ClearKey(std::string_view key) { Store().DeleteKey(key); }

// The default also goes to the store, which handles a key that is not there.
int OfflineData::GetInt(std::string_view key, int defaultValue) {
    return key.empty() ? defaultValue : Store().GetInt(key, defaultValue);
}

float OfflineData::GetFloat(std::string_view key, float defaultValue) {
    return key.empty() ? defaultValue : Store().GetFloat(key, defaultValue);
}

std::string OfflineData::GetString(std::string_view key, std::string_view defaultValue) {
    return key.empty() ? std::string(defaultValue) : Store().GetString(key, defaultValue);
}

// The default travels as 1 or 0 to match SetBool. A stored 2 reads as false, even when the default
// is true.
bool OfflineData::GetBool(std::string_view key, bool defaultValue) {
    if (key.empty()) return defaultValue;
    return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

// The refusal is visible only in the log; the caller gets no result to test.
void OfflineData::SetInt(std::string_view key, int value) {
    if (key.empty()) {
        Logger::Error("QuillfenOfflineData - SetInt: Key can't null", Logger::TAG);
        return;
    }
    Store().SetInt(key, value);
}

void OfflineData::SetFloat(std::string_view key, float value) {
    if (key.empty()) {
        Logger::Error("QuillfenOfflineData - SetFloat: Key can't null", Logger::TAG);
        return;
    }
    Store().SetFloat(key, value);
}

void OfflineData::SetString(std::string_view key, std::string_view value) {
    if (key.empty()) {
        Logger::Error("QuillfenOfflineData - SetString: Key can't null", Logger::TAG);
        return;
    }
    Store().SetString(key, value);
}

// Shares its key with the integers: after storing true, GetInt on the same key reads 1.
void OfflineData::SetBool(std::string_view key, bool value) {
    if (key.empty()) {
        Logger::Error("QuillfenOfflineData - SetBool: Key can't null", Logger::TAG);
        return;
    }
    Store().SetInt(key, value ? 1 : 0);
}

}  // namespace Quillfen::Utilities
