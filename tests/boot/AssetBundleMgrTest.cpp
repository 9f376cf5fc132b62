/*
 * Loads episodes through the bundle manager and checks where the bytes came from, what is held
 * afterwards and which error word a failure gives. Episodes 1 to 3 lie in the packaged folder,
 * while 4 and 5 exist only on the loopback server, which offers them directly and through a proxy
 * address. A load runs as an engine routine, so a test starts it and then steps frames until the
 * callback has answered. The server's request log shows whether the network was used, and the disk
 * cache is inspected to see what was kept.
 */
#include "BootFixture.h"

#include "boot/AssetBundleMgr.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Log.h"
#include "levels/ContentSource.h"

using namespace boottest;
using Marrowick::AssetBundleMgr;

namespace {
// Makes a level bundle with one level template and one result item. The item name tells episodes
// apart: LevelBundle(4, "cake") is named "episode4.level" and holds Episode4/Level1 and
// resultitems/cake.json, so IsColoringItem("cake") shows that episode 4 is the one in memory.
std::string LevelBundle(int episode, const std::string& item = "apple") {
    return BundleBytes("episode" + std::to_string(episode) + ".level",
                       {{"Episode" + std::to_string(episode) + "/Level1", "template", R"({"name":"Level1"})"},
                        {"resultitems/" + item + ".json", "template", R"({"name":"Result"})"}});
}
// The matching scene bundle: one empty scene whose asset name and JSON name are both "episodeN".
std::string SceneBundle(int episode) {
    const std::string name = "episode" + std::to_string(episode);
    return BundleBytes(name + ".scene", {{name, "scene", R"({"name":")" + name + R"(","objects":[]})"}});
}
}  // namespace

// Sets up the manager, the packaged episodes and the two server routes. Tests change `files`,
// `failDirect` or `platform_->online` before they start a load to choose how it goes.
class BundleTest : public BootTest {
protected:
    void SetUp() override {
        // Must run first: the game object and its component below need the engine that the base
        // class creates.
        BootTest::SetUp();
        auto* go = engine::GameObject::Create("Bundles");
        mgr = go->AddComponent<AssetBundleMgr>();
        for (int e = 1; e <= 3; ++e) {
            WritePackaged("episode" + std::to_string(e) + ".level", LevelBundle(e));
            WritePackaged("episode" + std::to_string(e) + ".scene", SceneBundle(e));
        }
        // The direct address. The handlers run on the server's side and read `files` and
        // `failDirect`, so a test sets both before the load that should see them.
        server_.server.Get(R"(/b/(.*))", [this](const httplib::Request& r, httplib::Response& res) {
            // Noted before the answer is chosen, so refused requests count in the log as well.
            server_.Note(r);
            const std::string name = r.matches[1];
            if (failDirect) {
                res.status = 503;
                return;
            }
            auto it = files.find(name);
            if (it == files.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/zip");
        });
        server_.server.Get("/game/proxy", [this](const httplib::Request& r, httplib::Response& res) {
            server_.Note(r);
            const std::string link = r.get_param_value("link");
            // Keeps what follows the last slash of the wanted address: ".../b/episode5.level"
            // gives "episode5.level". The lookup uses the same `files` as the direct route but
            // ignores `failDirect`, so the proxy can deliver what the direct address refuses.
            const std::string name = link.substr(link.rfind('/') + 1);
            auto it = files.find(name);
            if (it == files.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/zip");
        });
        for (int e = 4; e <= 5; ++e) {
            // Different items, "cake" for 4 and "boat" for 5, let a test see which episode's
            // result items are loaded.
            files["episode" + std::to_string(e) + ".level"] = LevelBundle(e, e == 4 ? "cake" : "boat");
            files["episode" + std::to_string(e) + ".scene"] = SceneBundle(e);
        }
        Marrowick::AssetBundleConfig config;
        for (int e = 4; e <= 5; ++e) {
            const std::string n = "episode" + std::to_string(e);
            config.assetsNames.push_back(n);
            // The closing 1 is the number that the tests pass to IsCached together with the
            // address.
            config.bundleInfos.push_back({server_.Url("b/" + n + ".level"), server_.Url("b/" + n + ".scene"), "", 1});
        }
        mgr->Initialize(config);
        mgr->SetBackEnd(server_.Base(), "test-token");
    }
    struct Result {
        bool done = false, ok = false;
        std::string error;
    };
    // Runs one load to its end and returns what the callback reported. The callback writes into
    // the local `r`, so frames are stepped here until it has answered; if that takes longer than
    // RunUntil's ten seconds, the test is marked failed.
    Result Load(int episode) {
        Result r;
        engine_->StartRoutine(mgr->StartDownloadEpisode(episode, [&r](bool ok, std::string e) { r = {true, ok, e}; }));
        EXPECT_TRUE(RunUntil([&] { return r.done; }));
        return r;
    }

    // Looks through the whole cache folder for files ending in ".bundle". If the folder cannot be
    // opened, for example because it was never created, `ec` is set, the loop does not run and the
    // cache counts as empty.
    bool CachedNothing() {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(engine::BundleCache::Shared().Root(), ec);
             !ec && it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file() && it->path().extension() == ".bundle") return false;
        return true;
    }

    LoopbackServer server_;
    AssetBundleMgr* mgr = nullptr;
    std::map<std::string, std::string> files;
    bool failDirect = false;
};

TEST_F(BundleTest, PackagedEpisodesLoadWithoutNetworkAndAnswerTheContentSource) {
    platform_->online = false;
    auto r = Load(3);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(mgr->IsAssetBundleReady(3));
    EXPECT_TRUE(mgr->IsColoringItem("apple"));
    EXPECT_FLOAT_EQ(mgr->Progression(), 1);
    // `none` starts non-null and the other two start null, so the wait below ends only when two
    // templates have arrived and the unknown name has been answered with null.
    Marrowick::TemplatePtr tpl, item, none = std::make_shared<nlohmann::json>();
    Marrowick::ContentSource::Current().GetBundleTemplate("Episode3/Level1", [&](auto t) { tpl = t; });
    Marrowick::ContentSource::Current().GetResultItem("apple", [&](auto t) { item = t; });
    Marrowick::ContentSource::Current().GetBundleTemplate("resultitems/nothing", [&](auto t) { none = t; });
    ASSERT_TRUE(RunUntil([&] { return tpl && item && !none; }));
    EXPECT_EQ((*tpl)["name"], "Level1");
    EXPECT_TRUE(Marrowick::ContentSource::Current().HasScene("episode3"));
    EXPECT_EQ(server_.Seen().size(), 0u);
}

TEST_F(BundleTest, ABrokenPackagedBundleIsAFailureNotALoadedEpisode) {
    // Replaces only the scene; the level bundle written in SetUp stays good, so one bad half is
    // enough to fail the episode.
    WritePackaged("episode2.scene", "PK-not-really");
    auto r = Load(2);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "storage");
    EXPECT_FALSE(mgr->IsAssetBundleReady(2));
}

TEST_F(BundleTest, ADownloadedEpisodeIsCachedAndLoadsOfflineWithoutASecondDownload) {
    platform_->online = false;
    // The offline attempt never reaches the server, which is why the count below is 2, one request
    // for the level and one for the scene, after two loads.
    EXPECT_EQ(Load(4).error, "networking");
    platform_->online = true;
    auto r = Load(4);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(mgr->IsAssetBundleReady(4));
    EXPECT_TRUE(mgr->IsColoringItem("cake"));
    EXPECT_EQ(server_.Count("/b/episode4"), 2u);

    // A new run: nothing in memory, the cache on disk, no network.
    mgr->UnloadCurrentBundle();
    mgr->currentEpisodePack = 0;
    platform_->online = false;
    r = Load(4);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(mgr->IsAssetBundleReady(4));
    // Still 2: both bundles came from the disk cache.
    EXPECT_EQ(server_.Count("/b/episode4"), 2u);
}

TEST_F(BundleTest, AFailedDirectDownloadIsRetriedThroughTheProxyWithTheToken) {
    failDirect = true;
    auto r = Load(5);
    ASSERT_TRUE(r.ok) << r.error;
    // The level and the scene each fall back once, which makes two proxy requests.
    EXPECT_EQ(server_.Count("/game/proxy"), 2u);
    // Note adds one token entry per request, empty when the header is absent, so the last entry
    // belongs to the latest request.
    EXPECT_EQ(server_.tokens.back(), "test-token");
    // Stored under the bundle's own address: the next load needs no transfer.
    EXPECT_TRUE(engine::BundleCache::Shared().IsCached(server_.Url("b/episode5.level"), 1));
}

// Each body arrives with status 200, so the failure comes from its content. The bad asset names
// stand only in the manifest; the zip entry itself is called "e/0".
TEST_F(BundleTest, AnswersThatAreNotUsableBundlesFailWithTheirWord) {
    struct Case {
        const char* what;
        std::string body;
        const char* word;
    };
    const Case cases[] = {
        {"an HTML page", "<html>hello</html>", "storage"},
        {"a name leaving its folder", BundleBytes("episode4.level", {{"../../preferences.db", "binary", "x"}}),
         "storage"},
        {"an absolute name", BundleBytes("episode4.level", {{"/etc/passwd", "text", "x"}}), "storage"},
    };
    for (const auto& c : cases) {
        files["episode4.level"] = c.body;
        // Empties the cache so that no case can be answered by a bundle kept from an earlier one.
        engine::BundleCache::Shared().ClearAll();
        auto r = Load(4);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, c.word) << c.what;
        EXPECT_FALSE(mgr->IsAssetBundleReady(4)) << c.what;
        EXPECT_FALSE(engine::BundleCache::Shared().IsCached(server_.Url("b/episode4.level"), 1)) << c.what;
    }
    // Now the direct address and the proxy both answer 404, and the word changes from "storage" to
    // "networking".
    files.erase("episode4.level");
    EXPECT_EQ(Load(4).error, "networking") << "missing everywhere";
}

TEST_F(BundleTest, ABundleClaimingAHugeSizeIsRefusedBeforeItIsRead) {
    server_.server.Get("/huge/episode4.level", [this](const httplib::Request& r, httplib::Response& res) {
        server_.Note(r);
        // Announces a length one byte over the limit. The body is produced in 4096-byte blocks on
        // demand, so the server never holds the whole of it in memory.
        res.set_content_provider(size_t(AssetBundleMgr::MAX_BUNDLE_BYTES) + 1, "application/zip",
                                 [](size_t, size_t, httplib::DataSink& sink) {
                                     static const std::string block(4096, 'P');
                                     sink.write(block.data(), block.size());
                                     return true;
                                 });
    });
    Marrowick::AssetBundleConfig config;
    config.assetsNames = {"episode4"};
    // Only the level address points to the oversized answer. The proxy could still serve a good
    // episode4.level, so a fallback would hide the refusal; the proxy count below rules that out.
    config.bundleInfos = {{server_.Url("huge/episode4.level"), server_.Url("b/episode4.scene"), "", 1}};
    mgr->Initialize(config);
    auto r = Load(4);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "storage");
    EXPECT_EQ(server_.Count("/game/proxy"), 0u) << "a refused bundle is not fetched again through the proxy";
    EXPECT_TRUE(CachedNothing());
}

TEST_F(BundleTest, AnEpisodeMissingFromTheConfigurationIsAFailure) {
    // Episode 6 is neither among the packaged files nor in the configuration, which lists 4 and 5.
    auto r = Load(6);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "missing");
    EXPECT_FALSE(mgr->IsAssetBundleReady(6));
}

TEST_F(BundleTest, ReadyNeedsBothBundlesOfTheEpisode) {
    files.erase("episode4.scene");
    auto r = Load(4);
    EXPECT_FALSE(r.ok);
    // The level bundle did load and is still held, yet the episode is not ready without its scene.
    EXPECT_TRUE(mgr->cachedLevelBundles.count("episode4"));
    EXPECT_FALSE(mgr->IsAssetBundleReady(4));
}

TEST_F(BundleTest, LoadsRunOneAtATimeAndASecondRequestForTheSameEpisodeJoins) {
    std::vector<std::string> order;
    // Each callback adds its episode number, with "!" on failure, so `order` records both the
    // sequence and the outcome.
    engine_->StartRoutine(mgr->StartDownloadEpisode(4, [&](bool ok, std::string) { order.push_back(ok ? "4" : "4!"); }));
    engine_->StartRoutine(mgr->StartDownloadEpisode(4, [&](bool ok, std::string) { order.push_back(ok ? "4" : "4!"); }));
    engine_->StartRoutine(mgr->StartDownloadEpisode(5, [&](bool ok, std::string) { order.push_back(ok ? "5" : "5!"); }));
    ASSERT_TRUE(RunUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"4", "4", "5"}));
    // One level and one scene request serve both callers of episode 4.
    EXPECT_EQ(server_.Count("/b/episode4"), 2u) << "the joined request downloads nothing";
    // Episode 5 replaced 4: its bundles and result items are gone.
    EXPECT_TRUE(mgr->IsAssetBundleReady(5));
    EXPECT_FALSE(mgr->cachedLevelBundles.count("episode4"));
    EXPECT_FALSE(mgr->IsColoringItem("cake"));
    EXPECT_TRUE(mgr->IsColoringItem("boat"));
}

TEST_F(BundleTest, ACallerThatGoesAwayIsNotCalledBack) {
    bool called = false;
    auto* owner = engine::GameObject::Create("Owner");
    auto* b = owner->AddComponent<engine::Behaviour>();
    // The routine belongs to the component, not to the engine, so destroying its owner ends the
    // caller's wait while the manager carries on with the load.
    b->StartRoutine(mgr->StartDownloadEpisode(4, [&](bool, std::string) { called = true; }));
    engine::Object::Destroy(owner);
    Frames(1);
    // Waits on the manager's own state, because the callback is expected not to come.
    ASSERT_TRUE(RunUntil([&] { return !mgr->IsLoading(); }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(mgr->IsAssetBundleReady(4));
}

TEST_F(BundleTest, PreparedDrawingsComeFromThePackagedBundle) {
    WritePackaged("fakedrawing.2", BundleBytes("fakedrawing.2", {{"apple", "text", R"({"style":"NEW","data":[]})"}}));
    Result r;
    engine_->StartRoutine(mgr->StartDownloadingAllOtherAssets([&r](bool ok, std::string e) { r = {true, ok, e}; }));
    ASSERT_TRUE(RunUntil([&] { return r.done; }));
    EXPECT_TRUE(r.ok);
    // Starting from "unset" tells an empty answer from no answer. No frame is stepped before the
    // checks, so GetDrawingData has to call back at once.
    std::string apple = "unset", pear = "unset";
    mgr->GetDrawingData("apple", [&](std::string t) { apple = t; });
    mgr->GetDrawingData("pear", [&](std::string t) { pear = t; });
    EXPECT_EQ(apple, R"({"style":"NEW","data":[]})");
    EXPECT_EQ(pear, "");
}

TEST(BundleNames, ResultItemKeysAndNamesThatLeaveTheirFolder) {
    // The key is the file name up to its first dot, so "light_bulb.v2.json" gives "light_bulb". A
    // path without a result item folder gives an empty key.
    EXPECT_EQ(AssetBundleMgr::ResultItemKey("levels/resultitem/apple.prefab"), "apple");
    EXPECT_EQ(AssetBundleMgr::ResultItemKey("resultitems/light_bulb.v2.json"), "light_bulb");
    EXPECT_EQ(AssetBundleMgr::ResultItemKey("levels/apple.prefab"), "");
    EXPECT_EQ(AssetBundleMgr::GetEpisodeName(4), "episode4");
}
