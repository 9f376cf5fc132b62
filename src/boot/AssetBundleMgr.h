#pragma once
// Content bundles: packaged episodes 1 to 3, downloaded later episodes (the versioned bundle
// cache first, then the network, then the back end's proxy), the prepared drawings; hands
// out level templates, episode scenes, result items and prepared drawings.
//
// One episode load runs at a time; a second request for the episode being loaded joins it,
// a request for another episode waits and then replaces it. Every failure reaches the
// caller as (false, error word): "networking", "storage", "missing" (no such episode).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameConfig.h"
#include "core/Singletons.h"
#include "engine/core/Routine.h"
#include "engine/platform/Bundle.h"

namespace Marrowick {

class RoundInfo;

class AssetBundleMgr : public Quillfen::Utilities::SingletonPersistent<AssetBundleMgr> {
public:
    static constexpr int MAX_LOCAL_EPISODES = 3;
    static constexpr const char* ASSETBUNDLE_FOLDER = "";
    static constexpr const char* FAKE_DRAWING_BUNDLE = "fakedrawing.2";
    // A download bigger than this (counted decoded, as it arrives) is refused; one with no
    // progress for STALL_SECONDS is dropped, and one still running after downloadDeadlineSeconds
    // fails whatever its pace.
    static constexpr int64_t MAX_BUNDLE_BYTES = 32ll << 20;
    static constexpr double STALL_SECONDS = 15;
    static inline int downloadDeadlineSeconds = 120;

    using DoneCallback = std::function<void(bool, std::string)>;
    using TemplateCallback = std::function<void(std::shared_ptr<const nlohmann::json>)>;

    // Its result items are asked for through the content source this manager installs.
    RoundInfo* roundInfo = nullptr;

    std::map<std::string, std::shared_ptr<engine::Bundle>> cachedLevelBundles;
    std::map<std::string, std::shared_ptr<engine::Bundle>> cachedSceneBundles;
    std::map<std::string, BundleInfo> cachedBundleConfigs;
    std::set<std::string> coloringItems;
    std::shared_ptr<engine::Bundle> levelBundle;
    int currentEpisodePack = 0;
    float progression = 0;
    OtherBundleInfo modelInfo;
    std::vector<OtherBundleInfo> fakeDrawingsInfo;
    std::shared_ptr<engine::Bundle> FakeDrawingBundle;

    void Awake() override;
    void OnDestroy() override;

    // A configuration that names another address or version for the downloaded episode that is
    // loaded makes it stale: not ready, and loaded again from the new entry when next asked for.
    void Initialize(const AssetBundleConfig& config);
    bool IsStale(int episode) const { return stale_.count(GetEpisodeName(episode)) > 0; }
    // The back end's address (decoded, ending in "/") and token, for the proxy.
    void SetBackEnd(std::string baseURL, std::string token);

    static std::string GetEpisodeName(int episode) { return "episode" + std::to_string(episode); }
    // Both bundles of the episode are loaded.
    bool IsAssetBundleReady(int episode) const;
    bool IsLoading() const { return running_; }

    engine::Routine StartDownloadEpisode(int episode, DoneCallback callbackDone);
    engine::Routine StartDownloadingAllOtherAssets(DoneCallback callbackDone);
    void UnloadCurrentBundle();
    float Progression() const { return progression; }
    bool IsColoringItem(const std::string& itemName) const;

    // Hands over the template, or null when there is no level bundle or no such template.
    engine::Routine GetBundleTemplate(std::string AssetName, TemplateCallback callbackDone);
    // The result item of an item key from the current level bundle, or null.
    engine::Routine GetResultItem(std::string itemKey, TemplateCallback callbackDone);
    // Hands over the drawing text, or "".
    void GetDrawingData(const std::string& itemName, std::function<void(std::string)> callbackDone) const;
    // The scene description of a loaded episode's scene bundle.
    std::optional<std::string> FindScene(const std::string& sceneName) const;

    engine::Routine StartDownloadingBundleViaProxy(
        std::string URL, int bundleVersion,
        std::function<void(std::shared_ptr<engine::Bundle>, std::string)> callbackDone,
        std::function<void(float)> progressCallback);

    // The item key of a result item's asset path ("levels/resultitem/apple.prefab" -> "apple"); "" if not one.
    static std::string ResultItemKey(const std::string& assetPath);
    // Empty when the bundle is usable, else why not (asset names leaving their folder).
    static std::string CheckBundle(const engine::Bundle& bundle);

private:
    struct Outcome {
        bool ok = false;
        std::string error;
    };
    struct Waiter {
        int episode;
        std::shared_ptr<bool> alive;
        DoneCallback done;
    };
    engine::Routine RunQueue();
    engine::Routine LoadEpisode(int episode, Outcome& out);
    engine::Routine StartLoadingLocalAssetBundle(std::string packName, Outcome& out);
    engine::Routine StartDownloadingOnlineAssetBundle(std::string bundleName, Outcome& out);
    // Downloads one bundle (direct, then through the proxy); progress runs from offset/3 to (offset+1)/3.
    engine::Routine FetchBundle(std::string url, int version, int offset, std::string tag,
                                std::shared_ptr<engine::Bundle>& bundle, std::string& error);
    engine::Routine Download(std::string url, std::string cacheKey, int version, bool withToken,
                             std::function<void(float)> progress, std::shared_ptr<engine::Bundle>& bundle,
                             std::string& error);
    void CollectResultItems(const engine::Bundle& bundle);

    std::string base_, token_;
    std::map<std::string, BundleInfo> loadedFrom_;  // downloaded episodes: the entry they came from
    std::set<std::string> stale_;
    bool running_ = false;
    int runningEpisode_ = 0;
    std::vector<int> queue_;
    std::vector<Waiter> waiters_;
    bool providerAdded_ = false;
    bool installedSource_ = false;
};

}  // namespace Marrowick
