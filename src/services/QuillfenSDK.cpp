#include "services/QuillfenSDK.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "core/Logger.h"
#include "engine/platform/Paths.h"
#include "sdk/services/os/NativeOS.h"

namespace Quillfen::SDK {

using Quillfen::Utilities::Logger;

namespace {

std::shared_ptr<DevicePlatform>& Current() {
    static std::shared_ptr<DevicePlatform> platform = std::make_shared<DesktopPlatform>();
    return platform;
}
bool forcedOffline = false;
std::string optionSalt;

// Only the exact text "1" counts as set; "true" or an empty value does not.
bool EnvFlag(const char* name) {
    const char* v = std::getenv(name);
    return v && std::string(v) == "1";
}

// FNV-1a: a stable id derived from the machine id, so the machine id itself never leaves it.
std::string Derived(const std::string& salt) {
    // The salt gives each purpose its own id on one machine. Without a readable machine id the
    // word "desktop" is hashed, so such machines share the same ids.
    std::string machine;
    std::ifstream("/etc/machine-id") >> machine;
    if (machine.empty()) machine = "desktop";
    uint64_t h = 1469598103934665603ull;
    for (char c : salt + ":" + machine) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // Sixteen zero-padded hex digits plus the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

constexpr const char* SALT_FILE = "device.salt";

bool IsSaltText(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

// The data folder's salt: read from its file, or made once and written (temporary file, then
// rename). "" when the folder cannot keep one.
std::string FolderSalt() {
    namespace fs = std::filesystem;
    const fs::path path = engine::Paths::PersistentDataPath() / SALT_FILE;
    std::string salt;
    if (std::ifstream in{path}; in >> salt, IsSaltText(salt)) return salt;
    if (!salt.empty()) Logger::Error("unreadable device salt, a new one is made", Logger::TAG);
    std::random_device rd;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%08x%08x", rd(), rd());
    salt = hex;
    const fs::path tmp = path.string() + ".tmp";
    std::error_code ec;
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << salt << "\n";
        if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) fs::rename(tmp, path, ec);
    if (ec) {
        Logger::Error("cannot keep the device salt: " + ec.message(), Logger::TAG);
        fs::remove(tmp, ec);
        return {};
    }
    return salt;
}

}  // namespace

std::string DesktopPlatform::DeviceSalt() {
    if (!optionSalt.empty()) return optionSalt;
    if (const char* env = std::getenv("MARROWICK_DEVICE_SALT"); env && IsSaltText(env)) return env;
    return FolderSalt();
}

void DesktopPlatform::SetDeviceSalt(const std::string& salt) { optionSalt = IsSaltText(salt) ? salt : ""; }

bool DesktopPlatform::IsNetworkReachable() { return !forcedOffline && !EnvFlag("MARROWICK_OFFLINE"); }

std::string DesktopPlatform::CountryCode() {
    // "en_US.UTF-8" -> "US".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v) continue;
        std::string s(v);
        auto us = s.find('_');
        // For "en_US.UTF-8" the underscore is at 2, and 2 + 3 fits in 11 characters, so "US" is
        // returned. "C" has no underscore and "es_419" has digits after it, so the next variable
        // is tried.
        if (us != std::string::npos && us + 3 <= s.size() && std::isalpha(static_cast<unsigned char>(s[us + 1])) &&
            std::isalpha(static_cast<unsigned char>(s[us + 2])))
            return s.substr(us + 1, 2);
    }
    throw std::runtime_error("no country in the locale");
}

bool DesktopPlatform::IsAppInstalled(const std::string&) { return false; }

std::string DesktopPlatform::DeviceModel() {
    utsname u{};
    return uname(&u) == 0 ? std::string("Desktop ") + u.machine : "Desktop";
}

// Salted per data folder, so two instances on one machine are two devices.
std::string DesktopPlatform::DeviceUniqueIdentifier() {
    const std::string salt = DeviceSalt();
    return Derived(salt.empty() ? "device" : "device:" + salt);
}

std::string DesktopPlatform::OperatingSystem() {
    utsname u{};
    return uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "Linux";
}

std::string DesktopPlatform::ApplicationIdentifier() { return "com.quillfen.marrowick"; }

bool DesktopPlatform::RequestAdvertisingIdentifier(AdvertisingIdAnswer answer) {
    const bool limited = EnvFlag("MARROWICK_LIMIT_AD_TRACKING");
    answer(limited ? "" : Derived("advertising"), !limited, "");
    return true;
}

void DesktopPlatform::SetOffline(bool offline) { forcedOffline = offline; }

DevicePlatform& QuillfenSDK::Platform() { return *Current(); }

// Replacing the platform can destroy the old one, so a reference obtained from Platform() should
// not be kept across this call.
void QuillfenSDK::SetPlatform(std::shared_ptr<DevicePlatform> platform) {
    Current() = platform ? std::move(platform) : std::make_shared<DesktopPlatform>();
}

bool QuillfenSDK::IsInternetConnected() { return Platform().IsNetworkReachable(); }
std::string QuillfenSDK::GetCountryCode() { return Platform().CountryCode(); }

// A platform error counts as not installed, whereas GetCountryCode lets its exception reach the
// caller.
bool QuillfenSDK::IsAppInstalled(const std::string& bundleID) {
    try {
        return Platform().IsAppInstalled(bundleID);
    } catch (const std::exception& e) {
        Logger::Error(std::string("exception") + e.what(), Logger::TAG);
        return false;
    }
}

void QuillfenSDK::ShowToast(const std::string& message) { NativeOS::Get().ShowToast(message); }

}  // namespace Quillfen::SDK
