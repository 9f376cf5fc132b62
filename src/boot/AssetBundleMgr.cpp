/*
 * Loads the level and scene bundles of one episode at a time and serves templates, drawings and
 * scenes. StartDownloadEpisode queues an episode and waits; RunQueue works through the queue,
 * LoadEpisode chooses packaged or online loading, and the waiters receive success or a short error
 * word. Online bundles go through FetchBundle, which tries the address itself and then the proxy,
 * both by way of Download. Level code reads through BundleContentSource, and the engine finds
 * scenes through FindScene. Initialize must supply the configuration before an online episode can
 * load.
 */
#include "boot/AssetBundleMgr.h"

#include <algorithm>
#include <chrono>
#include <typeinfo>

#include "core/Logger.h"
#include "core/StreamingAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/platform/WebRequest.h"
#include "levels/ContentSource.h"
#include "progress/RoundInfo.h"
#include "services/QuillfenSDK.h"
#include "services/Requests.h"

namespace Marrowick {

using Quillfen::Utilities::Logger;
using Quillfen::Utilities::StreamingAssets;
using SdkUtils = Quillfen::SDK::Utils;

namespace {
// Ordinary progress lines of the bundle loader (which data, offline or online): information, not errors.
void PlatformLog(const std::string& line) { engine::Log::Info(line); }
}  // namespace

namespace {
// The content source the level code reads through, answered by the live manager.
class BundleContentSource : public ContentSource {
public:
    // Without a live manager the callback gets null at once; otherwise the manager's routine of
    // the same name answers it.
    void GetBundleTemplate(const std::string& name, TemplateCallback done) override {
        AssetBundleMgr* m = AssetBundleMgr::Instance();
        if (!m) return done ? done(nullptr) : void();
        m->StartRoutine(m->GetBundleTemplate(name, std::move(done)));
    }
    void GetResultItem(const std::string& itemKey, TemplateCallback done) override {
        AssetBundleMgr* m = AssetBundleMgr::Instance();
        if (!m) return done ? done(nullptr) : void();
        m->StartRoutine(m->GetResultItem(itemKey, std::move(done)));
    }
    bool IsColoringItem(const std::string& itemKey) const override {
        AssetBundleMgr* m = AssetBundleMgr::Instance();
        return m && m->IsColoringItem(itemKey);
    }
    // The callback runs before this call returns, with an empty text when there is no manager or
    // no such drawing.
    void GetDrawingData(const std::string& itemKey, TextCallback done) override {
        AssetBundleMgr* m = AssetBundleMgr::Instance();
        if (!m) return done ? done("") : void();
        m->GetDrawingData(itemKey, [done](std::string t) {
            if (done) done(t);
        });
    }
    bool HasScene(const std::string& sceneName) const override {
        engine::Engine* e = engine::Engine::Current();
        return e && e->scenes().FindSceneDescription(sceneName).has_value();
    }
};
}  // namespace

void AssetBundleMgr::Awake() {
    SingletonPersistent::Awake();
    if (IsDuplicate()) return;
    // The bundles take the place of the packaged default; a source set up on purpose (a test's) stays.
    if (typeid(ContentSource::Current()) == typeid(PackagedContent)) {
        ContentSource::SetCurrent(std::make_shared<BundleContentSource>());
        installedSource_ = true;
    }
    RouteContentRequests(roundInfo);
    if (engine::Engine* e = engine::Engine::Current(); e && !providerAdded_) {
        providerAdded_ = true;
        // Looks the manager up on each call instead of capturing this, so the provider can outlive
        // the manager and then simply finds no scene.
        e->scenes().AddProvider([](const std::string& name) -> std::optional<std::string> {
            AssetBundleMgr* self = Instance();
            return self ? self->FindScene(name) : std::nullopt;
        });
    }
}

void AssetBundleMgr::OnDestroy() {
    if (IsDuplicate()) return;
    // Taken out only by the instance that installed it; a source set by other code stays.
    if (installedSource_) ContentSource::SetCurrent(nullptr);
    // Callers still waiting are told "aborted", unless their routine has ended and lowered its
    // alive flag.
    for (auto& w : waiters_)
        if (*w.alive && w.done) w.done(false, "aborted");
    waiters_.clear();
}

// Names and infos are matched by position and the longer list is cut: 3 names with 2 infos give 2
// entries. For a repeated name the later entry wins. Loaded online episodes are then compared with
// the new entries to find those that need loading again.
void AssetBundleMgr::Initialize(const AssetBundleConfig& config) {
    cachedBundleConfigs.clear();
    const size_t n = std::min(config.assetsNames.size(), config.bundleInfos.size());
    for (size_t i = 0; i < n; ++i) cachedBundleConfigs[config.assetsNames[i]] = config.bundleInfos[i];
    modelInfo = config.modelInfo;
    fakeDrawingsInfo = config.fakeDrawings;
    for (const auto& [name, from] : loadedFrom_) {
        auto now = cachedBundleConfigs.find(name);
        // An episode the configuration no longer names keeps what it has.
        if (now == cachedBundleConfigs.end() || now->second == from || stale_.count(name)) continue;
        // Only marked here. The old bundles stay open until the next LoadEpisode unloads them, but
        // IsAssetBundleReady already answers false.
        stale_.insert(name);
        Logger::Important(name + " has a new version in the configuration: it is loaded again when next needed",
                          "[OnlineAssetBundle]");
    }
}

void AssetBundleMgr::SetBackEnd(std::string baseURL, std::string token) {
    base_ = std::move(baseURL);
    token_ = std::move(token);
}

// Ready means that this episode is the current one, no load is running, its configuration has not
// changed since, and both halves are present. A failed load leaves the episode current with a half
// missing, hence the checks on both caches.
bool AssetBundleMgr::IsAssetBundleReady(int episode) const {
    if (episode != currentEpisodePack || running_) return false;
    const std::string name = GetEpisodeName(episode);
    if (stale_.count(name)) return false;
    auto l = cachedLevelBundles.find(name);
    auto s = cachedSceneBundles.find(name);
    return l != cachedLevelBundles.end() && l->second && s != cachedSceneBundles.end() && s->second;
}

bool AssetBundleMgr::IsColoringItem(const std::string& itemName) const { return coloringItems.count(itemName) > 0; }

// Takes the last path part up to its first dot: "a/resultitem/cat.01.json" gives "cat". A path
// without "resultitem" gives an empty key, which callers read as not being a result item.
std::string AssetBundleMgr::ResultItemKey(const std::string& assetPath) {
    if (assetPath.find("resultitem") == std::string::npos) return {};
    const size_t slash = assetPath.rfind('/');
    std::string last = slash == std::string::npos ? assetPath : assetPath.substr(slash + 1);
    return last.substr(0, last.find('.'));
}

// Returns the reason for refusing a bundle, or an empty text when its names pass. Names are split
// at both kinds of slash and compared part by part: "a/../b" is refused because one part is
// exactly "..", while "a..b" passes.
std::string AssetBundleMgr::CheckBundle(const engine::Bundle& bundle) {
    for (const std::string& name : bundle.GetAllAssetNames()) {
        if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string::npos)
            return "asset name \"" + name + "\" is not a relative path";
        size_t start = 0;
        while (start <= name.size()) {
            size_t end = name.find_first_of("/\\", start);
            if (end == std::string::npos) end = name.size();
            if (name.compare(start, end - start, "..") == 0) return "asset name \"" + name + "\" leaves its folder";
            start = end + 1;
        }
    }
    return {};
}

void AssetBundleMgr::CollectResultItems(const engine::Bundle& bundle) {
    for (const std::string& name : bundle.GetAllAssetNames())
        if (std::string key = ResultItemKey(name); !key.empty()) coloringItems.insert(key);
}

// Forgets the current episode in both caches and in the version records, so the next load starts
// afresh. currentEpisodePack keeps its number; LoadEpisode sets it right after.
void AssetBundleMgr::UnloadCurrentBundle() {
    if (currentEpisodePack <= 0) return;
    const std::string name = GetEpisodeName(currentEpisodePack);
    loadedFrom_.erase(name);
    stale_.erase(name);
    for (auto* cache : {&cachedLevelBundles, &cachedSceneBundles}) {
        auto it = cache->find(name);
        if (it == cache->end()) continue;
        if (it->second) it->second->Unload(true);
        // Compared before the cache entry is erased, since the iterator is invalid afterwards.
        if (levelBundle == it->second) levelBundle.reset();
        cache->erase(it);
    }
    coloringItems.clear();
}

// Adds a waiter and suspends until RunQueue or OnDestroy has called it. The callback therefore
// runs from that code, before this routine resumes. If the routine is dropped earlier, the guard's
// destructor lowers the shared flag and the callback is skipped.
engine::Routine AssetBundleMgr::StartDownloadEpisode(int episode, DoneCallback callbackDone) {
    auto alive = std::make_shared<bool>(true);
    // The caller may go away while it waits: its callback is then dropped.
    struct Guard {
        std::shared_ptr<bool> a;
        ~Guard() { *a = false; }
    } guard{alive};
    auto finished = std::make_shared<bool>(false);
    waiters_.push_back({episode, alive, [callbackDone, finished](bool ok, std::string error) {
                            *finished = true;
                            if (callbackDone) callbackDone(ok, std::move(error));
                        }});
    const bool queued = std::find(queue_.begin(), queue_.end(), episode) != queue_.end();
    // An episode that is queued or loading is not queued again; its new waiter shares the result.
    // If 3 is loading and 3, 5 and 5 are asked for, the queue holds a single 5 while three more
    // waiters are added.
    if (!queued && !(running_ && runningEpisode_ == episode)) queue_.push_back(episode);
    if (!running_) StartRoutine(RunQueue());
    // Named first: GCC 12 destroys a closure temporary inside co_await twice.
    std::function<bool()> isFinished = [finished] { return *finished; };
    co_await engine::WaitUntil(isFinished);
}

// Loads queued episodes strictly one after another, because currentEpisodePack, progression and
// the caches describe one episode at a time.
engine::Routine AssetBundleMgr::RunQueue() {
    running_ = true;
    while (!queue_.empty()) {
        const int episode = queue_.front();
        queue_.erase(queue_.begin());
        runningEpisode_ = episode;
        Outcome out;
        co_await LoadEpisode(episode, out);
        // Lowered before the callbacks when nothing else is queued, as IsAssetBundleReady answers
        // false while it is set.
        running_ = !queue_.empty();
        // Moved out of the shared list first: a callback may ask for another episode, and the
        // added waiter would invalidate an iterator into that list.
        std::vector<Waiter> mine;
        for (auto it = waiters_.begin(); it != waiters_.end();) {
            if (it->episode == episode) {
                mine.push_back(std::move(*it));
                it = waiters_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& w : mine)
            if (*w.alive && w.done) w.done(out.ok, out.error);
    }
    running_ = false;
    runningEpisode_ = 0;
}

// A different or outdated episode makes room first. Asking again for the current one keeps the
// bundles it has, so just a missing half is loaded. Numbers up to MAX_LOCAL_EPISODES use packaged
// data, higher ones the configuration's addresses.
engine::Routine AssetBundleMgr::LoadEpisode(int episode, Outcome& out) {
    if (currentEpisodePack != episode || IsStale(episode)) UnloadCurrentBundle();
    currentEpisodePack = episode;
    const std::string name = GetEpisodeName(episode);
    if (episode <= MAX_LOCAL_EPISODES) {
        PlatformLog("QUILLFEN:Offline data: " + name);
        co_await StartLoadingLocalAssetBundle(name, out);
    } else {
        PlatformLog("QUILLFEN:Online data");
        co_await StartDownloadingOnlineAssetBundle(name, out);
    }
}

// Loads the level half and then the scene half, with progress going from 0 to 0.5 to 1. A bundle
// that cannot be opened or fails CheckBundle ends the load with "storage".
engine::Routine AssetBundleMgr::StartLoadingLocalAssetBundle(std::string packName, Outcome& out) {
    auto load = [](std::string file, std::shared_ptr<engine::Bundle>& into) -> engine::Routine {
        co_await StreamingAssets::GetStreamingAssetBundle(std::string(ASSETBUNDLE_FOLDER) + file,
                                                          [&into](std::shared_ptr<engine::Bundle> b) { into = b; });
    };
    progression = 0;
    if (!cachedLevelBundles.count(packName)) {
        std::shared_ptr<engine::Bundle> bundle;
        co_await load(packName + ".level", bundle);
        if (bundle && !CheckBundle(*bundle).empty()) {
            Logger::Error(CheckBundle(*bundle), "[AssetBundle]");
            bundle.reset();
        }
        if (!bundle) {
            out = {false, "storage"};
            co_return;
        }
        // Kept before the scene is tried, so a retry after a failed scene loads only that half.
        cachedLevelBundles[packName] = bundle;
        CollectResultItems(*bundle);
    }
    levelBundle = cachedLevelBundles[packName];
    progression = 0.5f;
    if (!cachedSceneBundles.count(packName)) {
        std::shared_ptr<engine::Bundle> bundle;
        co_await load(packName + ".scene", bundle);
        if (bundle && !CheckBundle(*bundle).empty()) {
            Logger::Error(CheckBundle(*bundle), "[AssetBundle]");
            bundle.reset();
        }
        if (!bundle) {
            out = {false, "storage"};
            co_return;
        }
        cachedSceneBundles[packName] = bundle;
    }
    progression = 1;
    out = {true, ""};
}

// Fails with "missing" when the configuration does not name the bundle, and with "networking" when
// something is neither held nor cached and there is no connection. Progress is counted in thirds:
// preparation, level, scene.
engine::Routine AssetBundleMgr::StartDownloadingOnlineAssetBundle(std::string bundleName, Outcome& out) {
    progression = 0;  // not the previous episode's 100 % under a failure
    auto entry = cachedBundleConfigs.find(bundleName);
    if (entry == cachedBundleConfigs.end()) {
        Logger::Error("Config didn't contain bundle Name : " + bundleName, "[OnlineAssetBundle]");
        out = {false, "missing"};
        co_return;
    }
    // Copied, because Initialize may clear the map while this routine is suspended, which would
    // invalidate the iterator.
    const BundleInfo info = entry->second;
    const bool needLevel = !cachedLevelBundles.count(bundleName), needScene = !cachedSceneBundles.count(bundleName);
    auto& cache = engine::BundleCache::Shared();
    const auto version = static_cast<uint32_t>(info.bundleVersion);
    // The cache first: a downloaded episode plays offline.
    const bool allCached = (!needLevel || cache.IsCached(info.levelURL, version)) &&
                           (!needScene || cache.IsCached(info.sceneURL, version));
    if (!allCached && !Quillfen::SDK::QuillfenSDK::IsInternetConnected()) {
        out = {false, "networking"};
        co_return;
    }
    co_await engine::WaitUntil([&cache] { return cache.IsReady(); });
    progression = 1.0f / 3;
    PlatformLog("QUILLFEN: Model already loaded");

    if (needLevel) {
        std::shared_ptr<engine::Bundle> bundle;
        std::string error;
        co_await FetchBundle(info.levelURL, info.bundleVersion, 1, "[" + bundleName + ".level]", bundle, error);
        if (!bundle) {
            out = {false, error};
            co_return;
        }
        cachedLevelBundles[bundleName] = bundle;
        CollectResultItems(*bundle);
    }
    levelBundle = cachedLevelBundles[bundleName];
    progression = 2.0f / 3;

    if (needScene) {
        std::shared_ptr<engine::Bundle> bundle;
        std::string error;
        co_await FetchBundle(info.sceneURL, info.bundleVersion, 2, "[" + bundleName + ".scene]", bundle, error);
        if (!bundle) {
            out = {false, error};
            co_return;
        }
        cachedSceneBundles[bundleName] = bundle;
    }
    // Recorded once both halves are in, for Initialize to compare with later configurations.
    // Packaged episodes are not recorded and so are never marked stale.
    loadedFrom_[bundleName] = info;
    progression = 1;
    out = {true, ""};
}

// Tries the address itself, then the proxy. On failure the bundle stays null and the error is
// "networking" or "storage"; more detailed texts go to the log alone.
engine::Routine AssetBundleMgr::FetchBundle(std::string url, int version, int offset, std::string tag,
                                            std::shared_ptr<engine::Bundle>& bundle, std::string& error) {
    // Fits one download into its third of the whole: a level (offset 1) that is half done gives
    // (0.5 + 1) / 3 = 0.5.
    auto progress = [this, offset](float p) { progression = (p + static_cast<float>(offset)) / 3; };
    if (!SdkUtils::IsWebAddress(url)) {
        Logger::Error("not a web address: " + url, tag);
        error = "networking";
        co_return;
    }
    const bool ours = !base_.empty() && url.compare(0, base_.size(), base_) == 0;
    co_await Download(url, url, version, ours, progress, bundle, error);
    if (bundle) co_return;
    // Here the answer arrived but could not be used, so the proxy is not asked for the same
    // bundle.
    if (error == "storage") co_return;
    Logger::Error(error, tag);
    error.clear();
    co_await StartDownloadingBundleViaProxy(
        url, version,
        [&](std::shared_ptr<engine::Bundle> b, std::string e) {
            bundle = std::move(b);
            error = std::move(e);
        },
        progress);
}

engine::Routine AssetBundleMgr::StartDownloadingBundleViaProxy(
    std::string URL, int bundleVersion, std::function<void(std::shared_ptr<engine::Bundle>, std::string)> callbackDone,
    std::function<void(float)> progressCallback) {
    std::shared_ptr<engine::Bundle> bundle;
    std::string error;
    if (base_.empty()) {
        Logger::Error("no back end for the proxy", "[ProxyRetry]");
        error = "networking";
    } else {
        // Cached under the bundle's own address, so the next load finds it either way.
        co_await Download(SdkUtils::ProxyURL(base_, URL), URL, bundleVersion, true, progressCallback, bundle, error);
        // Other failures, such as "HTTP 502 from ...", are logged and reduced to "networking", the
        // word that callers pass on.
        if (!bundle && error != "storage") {
            Logger::Error(error, "[ProxyRetry]");
            error = "networking";
        }
    }
    if (callbackDone) callbackDone(bundle, error);
}

// Fetches one bundle and stores it under cacheKey, which differs from url when the proxy is used.
// On return either the bundle is set or the error holds a reason. The references point into the
// caller's frame, so the caller must stay suspended until this ends.
engine::Routine AssetBundleMgr::Download(std::string url, std::string cacheKey, int version, bool withToken,
                                         std::function<void(float)> progress, std::shared_ptr<engine::Bundle>& bundle,
                                         std::string& error) {
    auto& cache = engine::BundleCache::Shared();
    const auto v = static_cast<uint32_t>(version);
    auto request = std::make_shared<engine::WebRequest>(url, "GET");
    request->SetDownloadHandler(std::make_unique<engine::DownloadHandlerBundle>(cacheKey, v, &cache));
    if (withToken) {
        request->SetRequestHeader("Quillfen-Token", token_);
        request->SetRedirectLimit(0);  // the token goes to the back end only
    }
    request->SetMaxResponseBytes(MAX_BUNDLE_BYTES);
    request->SetTimeout(downloadDeadlineSeconds);
    request->SendWebRequest();
    using Clock = std::chrono::steady_clock;
    auto lastChange = Clock::now();
    // No real count equals -1, so the first pass starts the stall clock. After that, any change in
    // the received bytes restarts it. A slow transfer that keeps moving is thus ended by the
    // overall timeout, not by the stall check.
    int64_t lastReceived = -1;
    while (!request->isDone()) {
        const engine::DownloadHandler* h = request->GetDownloadHandler();
        if (h->Received() != lastReceived) {
            lastReceived = h->Received();
            lastChange = Clock::now();
        } else if (std::chrono::duration<double>(Clock::now() - lastChange).count() > STALL_SECONDS) {
            request->Abort();
            break;
        }
        if (progress) progress(request->progress());
        co_await engine::NextFrame{};
    }
    if (request->Result() == engine::WebRequestResult::Success && request->ResponseCode() != 200) {
        // A redirect that was not followed, or another answer that is not the bundle.
        error = "HTTP " + std::to_string(request->ResponseCode()) + " from " + url;
        co_return;
    }
    if (request->Result() == engine::WebRequestResult::Success) {
        auto* handler = request->Handler<engine::DownloadHandlerBundle>();
        bundle = handler ? handler->GetBundle() : nullptr;
        std::string why = bundle ? CheckBundle(*bundle) : "the answer holds no bundle";
        if (!why.empty()) {
            Logger::Error(why, "[ProxyDownloader]");
            if (bundle) bundle->Unload(true);
            bundle.reset();
            cache.ClearOtherVersions(cacheKey, v + 1);  // drops what was stored for this version
            error = "storage";
        }
        co_return;
    }
    if (request->Result() == engine::WebRequestResult::DataProcessingError) {
        Logger::Error("bundle " + cacheKey + ": " + request->Error(), "[ProxyDownloader]");
        error = "storage";
        co_return;
    }
    error = request->Error().empty() ? "networking" : request->Error();
}

// Opens the drawing bundle through StreamingAssets and keeps it, so later calls finish without
// loading it again. After a failure the member stays empty and the next call tries once more.
engine::Routine AssetBundleMgr::StartDownloadingAllOtherAssets(DoneCallback callbackDone) {
    progression = 0;
    auto& cache = engine::BundleCache::Shared();
    co_await engine::WaitUntil([&cache] { return cache.IsReady(); });
    if (!FakeDrawingBundle) {
        std::shared_ptr<engine::Bundle> bundle;
        co_await StreamingAssets::GetStreamingAssetBundle(std::string(ASSETBUNDLE_FOLDER) + FAKE_DRAWING_BUNDLE,
                                                          [&bundle](std::shared_ptr<engine::Bundle> b) { bundle = b; });
        if (!bundle) {
            if (callbackDone) callbackDone(false, "storage");
            co_return;
        }
        FakeDrawingBundle = bundle;
    }
    PlatformLog("QUILLFEN: Load fake data offline");
    progression = 1;
    if (callbackDone) callbackDone(true, "");
}

engine::Routine AssetBundleMgr::GetBundleTemplate(std::string AssetName, TemplateCallback callbackDone) {
    // Holds its own reference, so the bundle object survives the waiting frame even if levelBundle
    // is reset meanwhile.
    std::shared_ptr<engine::Bundle> bundle = levelBundle;
    if (!bundle || !bundle->Contains(AssetName) || bundle->TypeOf(AssetName) != engine::AssetType::Template) {
        if (callbackDone) callbackDone(nullptr);
        co_return;
    }
    auto request = bundle->LoadAssetAsync(AssetName);
    // The asset arrives on a later frame. The application's frame loop does not run the
    // platform's bundle poll, so the request is finished here when nothing else did.
    co_await engine::NextFrame{};
    if (!request->isDone()) request->Poll();
    std::shared_ptr<const nlohmann::json> result;
    if (const engine::BundleAsset* asset = request->Asset()) {
        // Parsing is told not to throw: broken text yields a discarded value, which is not an
        // object, and the callback gets null.
        auto j = nlohmann::json::parse(asset->Text(), nullptr, false);
        if (j.is_object()) result = std::make_shared<const nlohmann::json>(std::move(j));
        else Logger::Error("template " + AssetName + " is not a JSON object", "[AssetBundle]");
    } else {
        Logger::Error(request->Error(), "[AssetBundle]");
    }
    if (callbackDone) callbackDone(result);
}

engine::Routine AssetBundleMgr::GetResultItem(std::string itemKey, TemplateCallback callbackDone) {
    std::string assetName;
    // An empty key must be refused, because ResultItemKey is also empty for every ordinary asset
    // and the first of those would match.
    if (levelBundle && !itemKey.empty())
        for (const std::string& name : levelBundle->GetAllAssetNames())
            if (ResultItemKey(name) == itemKey) {
                assetName = name;
                break;
            }
    if (assetName.empty()) {
        if (callbackDone) callbackDone(nullptr);
        co_return;
    }
    co_await GetBundleTemplate(assetName, std::move(callbackDone));
}

// Runs the callback before returning, with an empty text if the bundle is not loaded, lacks the
// item or throws while reading it.
void AssetBundleMgr::GetDrawingData(const std::string& itemName, std::function<void(std::string)> callbackDone) const {
    std::string text;
    if (FakeDrawingBundle && FakeDrawingBundle->Contains(itemName)) {
        try {
            text = FakeDrawingBundle->LoadAsset(itemName).Text();
        } catch (const std::exception& e) {
            Logger::Error(e.what(), "[AssetBundle]");
        }
    }
    if (callbackDone) callbackDone(text);
}

// Returns the scene text from the first open bundle that holds it. A bundle that throws is logged
// and the search moves on to the next.
std::optional<std::string> AssetBundleMgr::FindScene(const std::string& sceneName) const {
    for (const auto& [name, bundle] : cachedSceneBundles) {
        if (!bundle || !bundle->IsLoaded() || !bundle->Contains(sceneName)) continue;
        try {
            return bundle->LoadAsset(sceneName).Text();
        } catch (const std::exception& e) {
            Logger::Error(e.what(), "[AssetBundle]");
        }
    }
    return std::nullopt;
}

}  // namespace Marrowick
