#pragma once
// The second ad network: its configuration is built on creation and its SDK initialised by
// the boot sequence.
#include <string>

#include <nlohmann/json.hpp>

#include "core/Singletons.h"
#include "sdk/services/ads/SecondAdNetwork.h"

namespace engine {
class LoadContext;
}

namespace Marrowick {

// The network's adapter settings: its application id per platform.
struct FiveAdapterSettings {
    std::string androidAppId, iosAppId;
};
// Template form: {"androidAppId": "...", "iosAppId": "..."}.
bool ReadField(FiveAdapterSettings& out, const nlohmann::json& j, engine::LoadContext& ctx);

class FiveSDKManager : public Quillfen::Utilities::SingletonComponent<FiveSDKManager> {
public:
    static constexpr const char* TAG = "[FiveSDKManager]";
    bool testMode = false;
    FiveAdapterSettings adConfig;
    Quillfen::SDK::FiveAdConfig config;

    void Awake() override;
    void InitializeSDK();
};

}  // namespace Marrowick
