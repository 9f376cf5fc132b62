#pragma once
// The game configuration: delivered by the back end as JSON (keys = field names), cached as
// "save.bin" and packaged as "Config/data.bin" in the binary object form.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/BinaryArchive.h"
#include "core/LevelInfoParams.h"

namespace Marrowick {

struct AdsFrequencyDef {
    static constexpr std::string_view SerialTypeName = "AdsFrequencyDef";
    int DelayLoadBanner = 5;
    int DelayLoadRV = 5;
    int DelayLoadInt = 30;
    int Interstitial = 90;
    int RetryTime = 10;
    int WaitingTime = 10;
    int NumOfRetry = 3;
    void Serialize(engine::BinaryArchive& ar) {
        ar(DelayLoadBanner, DelayLoadRV, DelayLoadInt, Interstitial, RetryTime, WaitingTime, NumOfRetry);
    }
    bool operator==(const AdsFrequencyDef&) const = default;
};

struct BundleInfo {
    static constexpr std::string_view SerialTypeName = "BundleInfo";
    std::string levelURL, sceneURL, textureURL;
    int bundleVersion = 0;
    void Serialize(engine::BinaryArchive& ar) { ar(levelURL, sceneURL, textureURL, bundleVersion); }
    bool operator==(const BundleInfo&) const = default;
};

struct OtherBundleInfo {
    static constexpr std::string_view SerialTypeName = "OtherBundleInfo";
    std::string URL;
    int bundleVersion = 0;
    void Serialize(engine::BinaryArchive& ar) { ar(URL, bundleVersion); }
    bool operator==(const OtherBundleInfo&) const = default;
};

struct AssetBundleConfig {
    static constexpr std::string_view SerialTypeName = "AssetBundleConfig";
    std::vector<std::string> assetsNames;
    std::vector<BundleInfo> bundleInfos;
    OtherBundleInfo modelInfo;
    std::vector<OtherBundleInfo> fakeDrawings;
    void Serialize(engine::BinaryArchive& ar) { ar(assetsNames, bundleInfos, modelInfo, fakeDrawings); }
    bool operator==(const AssetBundleConfig&) const = default;
};

class GameConfig {
public:
    static constexpr std::string_view SerialTypeName = "GameConfig";

    std::string cfgId = "localConfig";
    AdsFrequencyDef adsFrequencyDef;
    AssetBundleConfig bundleConfig;
    std::vector<std::string> catalogs;
    std::string debugCode = "SO";
    int MaxHearts = 5;
    int BonusHeartTime = 300;
    int AdsLevel = 10;
    int ExtraDrawSeconds = 3;
    int InvitedReward = 1;
    int TutorialReward = 5;
    int ExtraHeartsReward = 6;
    int FirstBoosterLevel = 4;
    int SecondBoosterLevel = 10;
    std::vector<LevelInfoParams> LevelsInfo;
    bool showCrossPromote = false;
    std::string discordLink;

    void Serialize(engine::BinaryArchive& ar);

    // JSON form. Missing keys keep their defaults, unknown keys are ignored; a key of the
    // wrong type throws std::runtime_error (the text is not this record).
    static GameConfig FromJson(const nlohmann::json& j);
    static GameConfig FromJsonText(std::string_view text);
    nlohmann::ordered_json ToJson() const;

    // What a configuration needs before it may be applied or cached: a level table and a
    // catalogue, heart values of at least 1, no negative tunables, bundle lists that agree.
    // Returns "" when usable, else the reason.
    std::string Problem() const;

    bool operator==(const GameConfig& other) const;
};

}  // namespace Marrowick
