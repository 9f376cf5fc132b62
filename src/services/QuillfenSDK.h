#pragma once
// The game's facade over the phone's operating-system services. Device facts (network
// reachability, country, installed apps, device ids, the advertising id) come from a
// replaceable DevicePlatform: the desktop build answers from this machine, tests install a
// fake. Toasts go to the OS stand-in (sdk/services/os NativeOS).
#include <functional>
#include <memory>
#include <string>

namespace Quillfen::SDK {

class DevicePlatform {
public:
    virtual ~DevicePlatform() = default;
    // Any network reachability (carrier data or local network).
    virtual bool IsNetworkReachable() = 0;
    // Country code; throws when it cannot be read.
    virtual std::string CountryCode() = 0;
    virtual bool IsAppInstalled(const std::string& bundleID) = 0;
    virtual std::string DeviceModel() = 0;
    virtual std::string DeviceUniqueIdentifier() = 0;
    virtual std::string OperatingSystem() = 0;
    // The application's package identifier.
    virtual std::string ApplicationIdentifier() = 0;
    // Asks for the advertising id; the answer may come later (id, tracking enabled, error
    // text). False when the platform cannot make the request at all.
    using AdvertisingIdAnswer = std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;
    virtual bool RequestAdvertisingIdentifier(AdvertisingIdAnswer answer) = 0;
};

// This machine as the phone: reachable unless told it is offline (SetOffline, or the
// environment variable MARROWICK_OFFLINE=1), country from the locale, ids derived from the
// machine id and a salt (SetDeviceSalt, else MARROWICK_DEVICE_SALT, else one made once and kept
// in the persistent data folder's "device.salt"), ad tracking limited when
// MARROWICK_LIMIT_AD_TRACKING=1.
class DesktopPlatform : public DevicePlatform {
public:
    bool IsNetworkReachable() override;
    std::string CountryCode() override;
    bool IsAppInstalled(const std::string& bundleID) override;
    std::string DeviceModel() override;
    std::string DeviceUniqueIdentifier() override;
    std::string OperatingSystem() override;
    std::string ApplicationIdentifier() override;
    bool RequestAdvertisingIdentifier(AdvertisingIdAnswer answer) override;

    static void SetOffline(bool offline);
    // Letters, digits, '-' and '_', at most 64; anything else (or "") clears the option.
    static void SetDeviceSalt(const std::string& salt);
    static std::string DeviceSalt();
};

class QuillfenSDK {
public:
    static constexpr const char* VERSION = "0.1.5";

    static bool IsInternetConnected();
    static std::string GetCountryCode();
    static bool IsAppInstalled(const std::string& bundleID);
    static void ShowToast(const std::string& message);
    static std::string GetVersion() { return VERSION; }
    static bool IsOtherAudioSourcesPlaying() { return false; }

    static DevicePlatform& Platform();
    // Null puts the desktop platform back.
    static void SetPlatform(std::shared_ptr<DevicePlatform> platform);
};

}  // namespace Quillfen::SDK
