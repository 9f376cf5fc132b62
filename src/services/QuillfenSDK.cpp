#include "services/QuillfenSDK.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/Logger.h"
#include "sdk/services/os/NativeOS.h"

namespace Quillfen::SDK {

using Quillfen::Utilities::Logger;

namespace {

std::shared_ptr<DevicePlatform>& Current() {
    static std::shared_ptr<DevicePlatform> platform = std::make_shared<DesktopPlatform>();
    return platform;
}
bool forcedOffline = false;

bool EnvFlag(const char* name) {
    const char* v = std::getenv(name);
    return v && std::string(v) == "1";
}

// FNV-1a: a stable id derived from the machine id, so the machine id itself never leaves it.
std::string Derived(const std::string& salt) {
    std::string machine;
    std::ifstream("/etc/machine-id") >> machine;
    if (machine.empty()) machine = "desktop";
    uint64_t h = 1469598103934665603ull;
    for (char c : salt + ":" + machine) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

}  // namespace

bool DesktopPlatform::IsNetworkReachable() { return !forcedOffline && !EnvFlag("MARROWICK_OFFLINE"); }

std::string DesktopPlatform::CountryCode() {
    // "en_US.UTF-8" -> "US".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v) continue;
        std::string s(v);
        auto us = s.find('_');
        if (us != std::string::npos && us + 3 <= s.size() && std::isalpha(static_cast<unsigned char>(s[us + 1])) &&
            std::isalpha(static_cast<unsigned char>(s[us + 2])))
            return s.substr(us + 1, 2);
    }
    throw std::runtime_error("no country in the locale");
}

bool DesktopPlatform::IsAppInstalled(const std::string& bundleID) {
    // A desktop has none of the phone's apps; MARROWICK_INSTALLED_APPS lists ids that count as installed.
    const char* list = std::getenv("MARROWICK_INSTALLED_APPS");
    if (!list || bundleID.empty()) return false;
    std::stringstream ids(list);
    for (std::string id; std::getline(ids, id, ',');)
        if (id == bundleID) return true;
    return false;
}

std::string DesktopPlatform::DeviceModel() {
    utsname u{};
    return uname(&u) == 0 ? std::string("Desktop ") + u.machine : "Desktop";
}

std::string DesktopPlatform::DeviceUniqueIdentifier() { return Derived("device"); }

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

void QuillfenSDK::SetPlatform(std::shared_ptr<DevicePlatform> platform) {
    Current() = platform ? std::move(platform) : std::make_shared<DesktopPlatform>();
}

bool QuillfenSDK::IsInternetConnected() { return Platform().IsNetworkReachable(); }
std::string QuillfenSDK::GetCountryCode() { return Platform().CountryCode(); }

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
