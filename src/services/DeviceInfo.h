#pragma once
// The device's facts and its identity on the back end, the QFUID (kept under "QFUID").
#include <functional>
#include <string>

#include "core/Singletons.h"
#include "engine/core/Routine.h"

namespace Marrowick {
class GameInfo;
}

namespace Quillfen::SDK {

class DeviceInfo : public Quillfen::Utilities::Singleton<DeviceInfo> {
public:
    static constexpr const char* TAG = "[DeviceInfo]";
    static constexpr const char* QFUID_KEY = "QFUID";

    const std::string& Platform() const { return platform; }
    const std::string& AdvertisingID() const { return advertisingID; }
    const std::string& DeveloperDeviceID() const { return developerDeviceID; }
    int LimitedAdTrackingInteger() const { return limitedAdTrackingInteger; }
    const std::string& DeviceModel() const { return deviceModel; }
    const std::string& OsVersion() const { return osVersion; }
    const std::string& QFUID() const { return qfUID; }
    // Read again while empty.
    const std::string& Country();
    bool IsInitialized() const { return isInitialized; }
    bool IsReady() const { return isReady; }
    bool IsRequestingQFUID() const { return isRequestingQFUID; }

    // Collects the facts once; callback runs when they are complete (not on a second call).
    // Also gives the logger its identity.
    void Init(std::function<void()> callback);
    // Asks the back end for the QFUID. Only a 200 whose JSON holds a non-empty "qfUid" (any
    // case) replaces the stored one; anything else keeps it. callback gets the current QFUID.
    engine::Routine RequestingQFUID(const Marrowick::GameInfo& gameInfo, std::function<void(std::string)> callback,
                                    bool force = false);

    // The id in a QFUID answer, "" when the text is not such an answer.
    static std::string ParseQFUID(const std::string& body);
    // The id trimmed of surrounding white space when it has the back end's form (32 hex digits,
    // or the same as a hyphenated UUID), else "" and `why` says what is wrong.
    static std::string CheckedQFUID(const std::string& id, std::string* why = nullptr);

    // Forgets everything (tests, and a new run in the same process).
    void Reset();

private:
    friend class Quillfen::Utilities::Singleton<DeviceInfo>;
    DeviceInfo() = default;
    std::string ReadCountry(const char* tag);

    std::string platform, advertisingID, developerDeviceID, country, deviceModel, osVersion, qfUID;
    int limitedAdTrackingInteger = 1;
    bool isInitialized = false, isReady = false, isRequestingQFUID = false;
    // Bumped by Reset so an answer from before it is dropped.
    int generation = 0;
};

}  // namespace Quillfen::SDK
