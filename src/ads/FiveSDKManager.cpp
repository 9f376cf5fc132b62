/*
 * Turns the second ad network's settings into the configuration handed to its SDK. The settings
 * must be in place before Awake, which builds the configuration once, and InitializeSDK must come
 * after it.
 */
#include "ads/FiveSDKManager.h"

#include "core/Logger.h"
#include "engine/core/Registry.h"

namespace Marrowick {

bool ReadField(FiveAdapterSettings& out, const nlohmann::json& j, engine::LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected {\"androidAppId\": ..., \"iosAppId\": ...}");
        return false;
    }
    // Filled aside and copied out at the end: a missing or non-text id becomes empty, while a
    // non-object leaves the target untouched.
    FiveAdapterSettings s;
    if (j.contains("androidAppId") && j["androidAppId"].is_string()) s.androidAppId = j["androidAppId"];
    if (j.contains("iosAppId") && j["iosAppId"].is_string()) s.iosAppId = j["iosAppId"];
    out = s;
    return true;
}

void FiveSDKManager::Awake() {
    SingletonComponent::Awake();
    if (IsDuplicate()) return;
    config.appId = adConfig.androidAppId;
    config.formats = {Quillfen::SDK::FiveAdFormat::RewardedVideo, Quillfen::SDK::FiveAdFormat::CustomLayout};
    config.isTest = testMode;
}

void FiveSDKManager::InitializeSDK() {
    if (config.appId.empty()) Quillfen::Utilities::Logger::Error("no application id for the second ad network", TAG);
    Quillfen::SDK::SecondAdNetwork::Get().Initialize(config);
}

}  // namespace Marrowick
