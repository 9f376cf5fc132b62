#pragma once
// Fetches the game configuration (back end, then the cache "save.bin", then the packaged
// "Config/data.bin") and keeps the cache. Only a 200 answer whose configuration passes
// GameConfig::Problem is cached and delivered; anything else falls back and leaves the cache.
#include <functional>
#include <string>

#include "core/GameConfig.h"
#include "core/Singletons.h"
#include "engine/core/Routine.h"

namespace Marrowick {

class GameInfo;

class RemoteConfig : public Quillfen::Utilities::Singleton<RemoteConfig> {
public:
    static constexpr const char* CONFIG_FILE = "save.bin";
    static constexpr const char* PACKAGED_CONFIG = "Config/data.bin";
    static constexpr const char* CONFIG_URL_KEY = "ConfigURL";
    static constexpr const char* BUILD_NUMBER_KEY = "BUILD_NUMBER";
    static constexpr const char* TAG = "[Quillfen]";
    static constexpr const char* PROXY_TAG = "[ProxyRetry-RemoteConfig]";
    // Time-outs of the configuration file download and of its proxy retry (seconds).
    static constexpr int DOWNLOAD_TIMEOUT = 10;

    using ConfigCallback = std::function<void(GameConfig)>;

    bool isOnlineConfigLoaded = false;
    bool isRequestingConfig = false;

    // Delivers exactly one configuration to callbackRes unless every source fails.
    engine::Routine StartLoadingConfig(const GameInfo& gameInfo, ConfigCallback callbackRes);
    engine::Routine StartCheckingNewConfig(const GameInfo& gameInfo, ConfigCallback callbackRes);
    // The cache, or the packaged copy when forced, missing, or unusable.
    engine::Routine LoadOfflineConfig(ConfigCallback callbackRes, bool forceLoadDefault);
    engine::Routine LoadStreamingAssetConfig(ConfigCallback callbackRes);
    engine::Routine LoadOnlineConfig(std::string url, ConfigCallback callbackRes, bool forceLoadDefault);
    // The text fetched through the back end's proxy, or "".
    engine::Routine RetryingWithProxyURL(std::string URL, std::function<void(std::string)> callbackDone);

    // An update or a first launch: the stored "BUILD_NUMBER" differs from the build's.
    static bool BuildChanged(const GameInfo& gameInfo);
    // Writes save.bin through a temporary file, then stores "ConfigURL". False (logged) on failure.
    static bool SaveCache(const GameConfig& config, const std::string& url);

    // Forgets the run's state (tests).
    void Reset();

private:
    friend class Quillfen::Utilities::Singleton<RemoteConfig>;
    RemoteConfig() = default;
    std::string base_, token_;
};

}  // namespace Marrowick
