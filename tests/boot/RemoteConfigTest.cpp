/*
 * Follows RemoteConfig through its sources: the address named by /rc/config, the file behind it,
 * the same file through /game/proxy, the cache on disk and the packaged copy. A test sets the
 * fixture's statuses and bodies, which the handlers read when a request arrives, runs a load to
 * its end and checks what was delivered, cached and remembered as ConfigURL. Each source gets its
 * own cfgId, so that name tells where a configuration came from. RemoteConfig is a singleton, so
 * it is reset around each test and before each repeated Load().
 */
#include "BootFixture.h"

#include "boot/RemoteConfig.h"
#include "core/OfflineData.h"
#include "engine/platform/Log.h"

using namespace boottest;
using Marrowick::GameConfig;
using Marrowick::RemoteConfig;
using Quillfen::Utilities::OfflineData;
using Quillfen::Utilities::Utils;

class RemoteConfigTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        RemoteConfig::Instance().Reset();
        server_.server.Post("/rc/config", [this](const httplib::Request& r, httplib::Response& res) {
            server_.Note(r);
            res.status = configStatus;
            res.set_content(configAnswer, "application/json");
        });
        server_.server.Get("/files/cfg.json", [this](const httplib::Request& r, httplib::Response& res) {
            server_.Note(r);
            res.status = fileStatus;
            res.set_content(fileBody, "application/json");
        });
        server_.server.Get("/game/proxy", [this](const httplib::Request& r, httplib::Response& res) {
            server_.Note(r);
            // The server has already undone the URL escaping here, so tests compare this with the
            // plain address.
            proxyLink = r.get_param_value("link");
            res.status = proxyStatus;
            res.set_content(proxyBody, "application/json");
        });
        packaged = SmallConfig("packaged");
        // Gives the fallback something to deliver; a test that wants it broken overwrites it
        // afterwards.
        WritePackagedConfig(packaged);
        Fill(info, server_);
        // Tests set BUILD_NUMBER to "104" to play a start after an update, or to "105" for the
        // same build.
        info.buildNumber = "105";
    }
    void TearDown() override {
        RemoteConfig::Instance().Reset();
        BootTest::TearDown();
    }
    std::string Message(const std::string& m) { return nlohmann::json{{"message", m}}.dump(); }
    std::string FileUrl() { return server_.Url("files/cfg.json"); }
    // Runs a load to its end; the delivered configurations.
    std::vector<GameConfig> Load() {
        std::vector<GameConfig> got;
        bool ended = false;
        // The coroutine takes references as parameters and captures nothing, because captures live
        // in the lambda object and not in the coroutine's frame. The locals must outlive the
        // routine, hence the wait for its end.
        auto routine = [](RemoteConfig& rc, Marrowick::GameInfo& i, std::vector<GameConfig>& g,
                          bool& e) -> engine::Routine {
            // Each delivery is appended, so a size of 1 in the tests means exactly one, with no
            // second configuration following the first.
            co_await rc.StartLoadingConfig(i, [&g](GameConfig c) { g.push_back(std::move(c)); });
            e = true;
        };
        engine_->StartRoutine(routine(RemoteConfig::Instance(), info, got, ended));
        // EXPECT, since ASSERT returns without a value and cannot be used in a function that
        // returns a vector.
        EXPECT_TRUE(RunUntil([&] { return ended; }, 20));
        return got;
    }
    GameConfig Cache() { return Utils::LoadFile<GameConfig>(RemoteConfig::CONFIG_FILE); }

    LoopbackServer server_;
    Marrowick::GameInfo info;
    GameConfig packaged;
    int configStatus = 200, fileStatus = 200, proxyStatus = 200;
    std::string configAnswer, fileBody, proxyBody, proxyLink;
};

TEST_F(RemoteConfigTest, ANewAddressIsDownloadedCachedAndRemembered) {
    configAnswer = Message(FileUrl());
    fileBody = SmallConfig("online").ToJson().dump();
    auto got = Load();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cfgId, "online");
    EXPECT_EQ(Cache().cfgId, "online");
    EXPECT_EQ(OfflineData::GetString("ConfigURL"), FileUrl());
    EXPECT_TRUE(RemoteConfig::Instance().isOnlineConfigLoaded);
    EXPECT_EQ(server_.tokens.front(), "test-token");
    auto body = nlohmann::json::parse(server_.bodies.front());
    // The build number is held as text in GameInfo but has to be sent as a JSON number.
    EXPECT_EQ(body["buildNumber"], 105);
    EXPECT_FALSE(RemoteConfig::Instance().isRequestingConfig);
}

TEST_F(RemoteConfigTest, TheSameAddressAfterAnUpdateKeepsTheCache) {
    // The stored 104 against the running 105 marks an update. As the back end names the address
    // remembered with the cache, the cache is still used and the file is not fetched.
    OfflineData::SetString("BUILD_NUMBER", "104");
    ASSERT_TRUE(RemoteConfig::SaveCache(SmallConfig("cached"), FileUrl()));
    configAnswer = Message(FileUrl());
    auto got = Load();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cfgId, "cached");
    EXPECT_EQ(server_.Count("/files/cfg.json"), 0u);
}

TEST_F(RemoteConfigTest, AMessageWithoutAnAddressAppliesThePackagedCopyAndCountsAsChecked) {
    ASSERT_TRUE(RemoteConfig::SaveCache(SmallConfig("cached"), "http://old/cfg"));
    // "httpish" starts like a web address but is not one, so it must be treated like the plain
    // text and the empty message.
    for (const char* message : {"", "no config for you", "httpish"}) {
        RemoteConfig::Instance().Reset();
        configAnswer = Message(message);
        auto got = Load();
        ASSERT_EQ(got.size(), 1u) << message;
        EXPECT_EQ(got[0].cfgId, "packaged") << message;
        EXPECT_TRUE(RemoteConfig::Instance().isOnlineConfigLoaded);
        // The default "unset" tells a stored empty address from a key that is missing: the old
        // address must have been overwritten with "".
        EXPECT_EQ(OfflineData::GetString("ConfigURL", "unset"), "");
    }
}

// An error page, a config that fails its checks, a wrong status: never cached, the old cache stays.
TEST_F(RemoteConfigTest, AnUnusableDownloadFallsBackAndLeavesTheCacheAlone) {
    // The same build number as the running one, so the cache is not outdated and may serve as the
    // fallback.
    OfflineData::SetString("BUILD_NUMBER", "105");
    ASSERT_TRUE(RemoteConfig::SaveCache(SmallConfig("cached"), "http://old/cfg"));
    GameConfig noLevels = SmallConfig("broken");
    noLevels.LevelsInfo.clear();
    GameConfig zeroInterval = SmallConfig("broken");
    zeroInterval.BonusHeartTime = 0;
    struct Case {
        int status;
        std::string body;
    };
    // In turn: not JSON, JSON that fails the level check, JSON that fails the interval check, a
    // usable body under status 500, and a wrong type. The fourth shows that the status counts even
    // when the body is good.
    const Case cases[] = {{200, "<html>502 Bad Gateway</html>"},
                          {200, noLevels.ToJson().dump()},
                          {200, zeroInterval.ToJson().dump()},
                          {500, SmallConfig("server-error").ToJson().dump()},
                          {200, R"({"MaxHearts":"lots"})"}};
    configAnswer = Message(FileUrl());
    // The proxy fails too, so it cannot rescue the download.
    proxyStatus = 502;
    for (const auto& c : cases) {
        RemoteConfig::Instance().Reset();
        fileStatus = c.status;
        fileBody = c.body;
        // A new capture for each case, so every one of them has to log something itself.
        engine::LogCapture log;
        auto got = Load();
        ASSERT_EQ(got.size(), 1u) << c.body;
        EXPECT_EQ(got[0].cfgId, "cached") << c.body;
        EXPECT_EQ(Cache().cfgId, "cached");
        EXPECT_EQ(OfflineData::GetString("ConfigURL"), "http://old/cfg");
        EXPECT_FALSE(log.Empty());
    }
}

TEST_F(RemoteConfigTest, AFailedDownloadIsRetriedThroughTheProxyWithTheAddressEscapedAndTheToken) {
    // The query and fragment are there to show that the whole address reaches the proxy:
    // unescaped, "&t=1#x" would be split off from the link.
    configAnswer = Message(FileUrl() + "?v=2&t=1#x");
    fileStatus = 404;
    proxyBody = SmallConfig("proxied").ToJson().dump();
    auto got = Load();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cfgId, "proxied");
    EXPECT_EQ(proxyLink, FileUrl() + "?v=2&t=1#x");
    EXPECT_EQ(server_.tokens.back(), "test-token");
    EXPECT_EQ(Cache().cfgId, "proxied");
}

TEST_F(RemoteConfigTest, NoBackEndUsesTheCacheOrAfterAnUpdateThePackagedCopy) {
    // Nothing is expected to answer at this address, so even the request for the configuration
    // fails.
    Marrowick::BuildSettings::SetBaseAddress(info, "http://127.0.0.1:1/");
    info.buildNumber = "105";
    OfflineData::SetString("BUILD_NUMBER", "105");
    ASSERT_TRUE(RemoteConfig::SaveCache(SmallConfig("cached"), "http://old/cfg"));
    auto got = Load();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cfgId, "cached");

    RemoteConfig::Instance().Reset();
    // Now the stored build differs from 105, so the cache counts as outdated: the packaged copy is
    // delivered, takes the cache's place and clears the remembered address.
    OfflineData::SetString("BUILD_NUMBER", "104");
    got = Load();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cfgId, "packaged");
    EXPECT_EQ(Cache().cfgId, "packaged");
    EXPECT_EQ(OfflineData::GetString("ConfigURL", "unset"), "");
}

TEST_F(RemoteConfigTest, ADamagedCacheIsReplacedByThePackagedCopy) {
    const auto full = engine::BinaryArchive::ToBytes(SmallConfig("cached"));
    const fs::path file = engine::Paths::PersistentDataPath() / RemoteConfig::CONFIG_FILE;
    GameConfig usable = SmallConfig("cached");
    // Still decodes as a GameConfig, but without levels, so only the check of its contents can
    // turn it down.
    usable.LevelsInfo.clear();
    const std::vector<std::pair<const char*, std::string>> damages = {
        {"truncated", std::string(full.begin(), full.begin() + full.size() / 2)},
        {"not ours", "hello, world"},
        {"another type",
         [] {
             // A well-formed archive of a plain string, which must not pass for a GameConfig.
             auto b = engine::BinaryArchive::ToBytes(std::string("text"));
             return std::string(b.begin(), b.end());
         }()},
        {"fails its checks",
         [&] {
             auto b = engine::BinaryArchive::ToBytes(usable);
             return std::string(b.begin(), b.end());
         }()},
    };
    for (const auto& [what, bytes] : damages) {
        // The previous round left the packaged copy in this file, so the damage is written anew.
        // The temporary stream closes at the end of the statement, before the load reads the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        std::vector<GameConfig> got;
        bool ended = false;
        auto r = [](std::vector<GameConfig>& g, bool& e) -> engine::Routine {
            // Goes straight to the offline step, without asking the back end.
            co_await RemoteConfig::Instance().LoadOfflineConfig([&g](GameConfig c) { g.push_back(c); }, false);
            e = true;
        };
        engine::LogCapture log;
        engine_->StartRoutine(r(got, ended));
        ASSERT_TRUE(RunUntil([&] { return ended; })) << what;
        ASSERT_EQ(got.size(), 1u) << what;
        EXPECT_EQ(got[0].cfgId, "packaged") << what;
        EXPECT_EQ(Cache().cfgId, "packaged") << what;
        EXPECT_GT(log.Count("[Quillfen]"), 0u) << what;
    }
}

TEST_F(RemoteConfigTest, AnUnreadablePackagedCopyDeliversNothingAndSaysSo) {
    // Replaces the good copy from SetUp. With nothing to read, the routine must still end, and its
    // callback must not run.
    WritePackaged("Config/data.bin", "MWBO-cut");
    std::vector<GameConfig> got;
    bool ended = false;
    auto r = [](std::vector<GameConfig>& g, bool& e) -> engine::Routine {
        co_await RemoteConfig::Instance().LoadStreamingAssetConfig([&g](GameConfig c) { g.push_back(c); });
        e = true;
    };
    engine::LogCapture log;
    engine_->StartRoutine(r(got, ended));
    ASSERT_TRUE(RunUntil([&] { return ended; }));
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(log.Contains("packaged configuration cannot be read"));
    // A failed read must not leave a cache file behind for a later start to find.
    EXPECT_FALSE(Utils::IsSaveFileExist(RemoteConfig::CONFIG_FILE));
}
