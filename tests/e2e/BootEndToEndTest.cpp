// The whole game against the reference back end: both executables run as processes, the
// server on a free loopback port, each test with fresh data folders. With MW_E2E_STORAGE=postgres
// (the ".postgres" copies of these tests) the server keeps its data in a throw-away PostgreSQL.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "core/GameConfig.h"
#include "engine/platform/BinaryArchive.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "harness/Process.h"
#include "server_pg/PgCluster.h"

namespace fs = std::filesystem;
using Marrowick::GameConfig;

namespace {

// Runs the game and the server as separate processes and judges them from outside: by exit code,
// log, stored preferences, cached files and the server's own counters. The fixture prepares a
// served configuration and a pair of bundles, starts the server and gives the tests helpers to
// launch the game, plant or read stored values and make the server misbehave. The game's data
// folder lasts for a whole test, so each launch finds what the one before it left, and the order
// of launches, planted values and server stops is what makes up a scenario.
const fs::path kGame = harness::GameExe();
const fs::path kServer = harness::ServerExe();
const fs::path kBundles = fs::path(MW_BINARY_DIR) / "bundles";
using harness::ReadText;

// The back end; on PostgreSQL when the storage is asked for (a new database each start).
class Server : public harness::Backend {
public:
    using Backend::Backend;
    // An unset variable or any value other than exactly "postgres" leaves the server on its
    // default storage.
    static bool OnPostgres() {
        const char* s = std::getenv("MW_E2E_STORAGE");
        return s && std::string(s) == "postgres";
    }
    bool Start() {
        if (!OnPostgres()) return Backend::Start();
        auto& pg = servertest::PgCluster::Shared();
        if (!pg.Available()) return false;
        return Backend::Start({"--storage", "postgres", "--pg-url", pg.NewDatabase()});
    }
};

struct GameRun {
    int code = 0;
    std::string log;
    // Plain substring search. The tests include the bracket, as in "]main menu", so the words
    // count just where they directly follow a closing bracket.
    bool Has(const std::string& s) const { return log.find(s) != std::string::npos; }
};

class BootEndToEnd : public ::testing::Test {
protected:
    // The configuration and bundles are written before the server starts. A failed assertion or a
    // skip in here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kGame) && fs::exists(kServer)) << "build the game and the server first";
        // The served configuration: 80 levels (episode 4 starts at level 61), a recognisable id.
        GameConfig config = GameConfig::FromJsonText(ReadText(fs::path(MW_CONTENT_DIR) / "config" / "GameConfig.json"));
        config.cfgId = "e2e-served";
        // A copy, because the list grows while it is being repeated: the modulo needs the original
        // row count. With 60 rows, for example, index 60 would take row 0 again. There must be at
        // least one row.
        const auto rows = config.LevelsInfo;
        while (config.LevelsInfo.size() < 80) config.LevelsInfo.push_back(rows[config.LevelsInfo.size() % rows.size()]);
        // copy_file does not create missing folders, so the target folder has to exist first.
        fs::create_directories(serverDir_.Path() / "bundles" / "episode4" / "1");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the server is started.
        std::ofstream(serverDir_.Path() / "GameConfig.json") << config.ToJson().dump(1);
        for (const char* kind : {".level", ".scene"})
            fs::copy_file(kBundles / (std::string("episode4") + kind),
                          serverDir_.Path() / "bundles" / "episode4" / "1" / (std::string("episode4") + kind));
        if (Server::OnPostgres() && !servertest::PgCluster::Shared().Available())
            GTEST_SKIP() << servertest::PgCluster::Shared().Why();
        ASSERT_TRUE(server_.Start());
    }

    GameRun Game(const std::vector<std::string>& extra = {}, std::vector<std::string> env = {},
                 const fs::path& backend = {}) {
        std::vector<std::string> argv = {kGame.string(), "--headless",
                                         "--data",       data_.Path().string(),
                                         "--backend",    (backend.empty() ? server_.Settings() : backend).string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        // By default a run ends once the game is ready, with 3000 frames as the limit. A test that
        // passes its own --frames gets neither flag and runs for the count it asked for.
        if (std::find(extra.begin(), extra.end(), "--frames") == extra.end()) {
            argv.push_back("--exit-when-ready");
            argv.insert(argv.end(), {"--frames", "3000"});
        }
        GameRun r;
        // Numbered from run1.log upwards, so a later launch in the same test does not overwrite an
        // earlier log.
        const fs::path log = data_.Path() / ("run" + std::to_string(++runs_) + ".log");
        r.code = harness::Run(argv, env, log, 90);
        r.log = ReadText(log);
        return r;
    }

    // The game's key-value store between runs.
    std::string Pref(const std::string& key, const std::string& fallback = "<absent>") {
        // The "<absent>" fallback tells a key that was never stored from one stored as an empty
        // string, which the ConfigURL checks depend on.
        return harness::PrefIn(data_.Path(), key, fallback);
    }
    void SetPref(const std::string& key, const std::string& value) { harness::SetPrefIn(data_.Path(), key, value); }
    void SetPrefInt(const std::string& key, int value) { harness::SetPrefIn(data_.Path(), key, value); }
    GameConfig Cache() { return engine::BinaryArchive::ReadFile<GameConfig>(data_.Path() / "save.bin"); }
    // A returning player at level 61 (episode 4).
    void AtEpisode4() {
        // With 60 levels unlocked the next one is 61, the first of episode 4. The other two values
        // keep the run from counting as a first launch or as an update.
        SetPref("SAVE_GAME_DATA", R"({"Hearts":5,"LevelsUnlocked":60})");
        SetPrefInt("FIRST_PLAY", 1);
        SetPref("BUILD_NUMBER", "1");
    }
    // Every file in the bundle cache is a whole bundle.
    std::vector<fs::path> CachedBundles() {
        std::vector<fs::path> files;
        const fs::path root = data_.Path() / "BundleCache";
        // With the error code, a cache folder that does not exist yet gives an empty list instead
        // of an exception.
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file() && it->path().filename() != "url") files.push_back(it->path());
        return files;
    }

    // The order matters: server_ takes its path from serverDir_, and members are destroyed in
    // reverse, so the server object goes before the folders.
    engine::ScopedTempFolder serverDir_{"mw-e2e-server"};
    engine::ScopedTempFolder data_{"mw-e2e-game"};
    Server server_{serverDir_.Path(), "e2e-token-5f3a9c"};
    int runs_ = 0;
};

}  // namespace

TEST_F(BootEndToEnd, FirstLaunchOnlineStoresTheIdentityAndCachesTheConfiguration) {
    GameRun r = Game();
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(r.Has("]intro story")) << r.log;
    EXPECT_EQ(Pref("QFUID").size(), 32u) << r.log;
    EXPECT_EQ(Pref("ConfigURL").rfind(server_.Base() + "config/", 0), 0u) << Pref("ConfigURL");
    EXPECT_EQ(Cache().cfgId, "e2e-served");
    EXPECT_EQ(Pref("CFGID"), "e2e-served");
    EXPECT_EQ(Pref("FIRST_PLAY"), "1");
    auto stats = server_.Stats();
    // Exact counts, so a repeated request or a second download during one launch would fail the
    // test.
    EXPECT_EQ(stats["qfuidRequests"], 1);
    EXPECT_EQ(stats["configFileDownloads"], 1);
    EXPECT_EQ(r.log.find("e2e-token-5f3a9c"), std::string::npos) << "the token is never logged";
}

TEST_F(BootEndToEnd, WithTheServerDownTheCachedConfigurationIsUsed) {
    ASSERT_EQ(Game().code, 0);
    const std::string url = Pref("ConfigURL");
    // The first launch has filled the cache and set FIRST_PLAY, which is why the next one is
    // expected at the main menu and not at the intro.
    server_.Stop();
    GameRun r = Game();
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(r.Has("]main menu")) << r.log;
    EXPECT_EQ(Pref("CFGID"), "e2e-served");
    EXPECT_EQ(Pref("ConfigURL"), url);
}

TEST_F(BootEndToEnd, FirstLaunchOfflineUsesThePackagedCopyAndShowsTheIntro) {
    GameRun r = Game({}, {"MARROWICK_OFFLINE=1"});
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(r.Has("]intro story")) << r.log;
    EXPECT_EQ(Pref("ConfigURL"), "");
    EXPECT_EQ(Pref("CFGID"), "localConfig");
    EXPECT_EQ(Cache().cfgId, "localConfig");
    EXPECT_EQ(Pref("FIRST_PLAY"), "1");
    // The server is up during this test, so zero requests shows that the game did not even ask.
    EXPECT_EQ(server_.Stats()["qfuidRequests"], 0);
}

TEST_F(BootEndToEnd, AnUpdateAnsweredWithTheSameAddressKeepsTheCache) {
    ASSERT_EQ(Game().code, 0);
    SetPref("BUILD_NUMBER", "0");  // the player had an older build
    GameRun r = Game();
    ASSERT_EQ(r.code, 0) << r.log;
    // The counters cover both launches: the one download is from the first, and the update added
    // none.
    EXPECT_EQ(server_.Stats()["configFileDownloads"], 1) << "the cache is current";
    EXPECT_EQ(Pref("CFGID"), "e2e-served");
    EXPECT_EQ(Pref("BUILD_NUMBER"), "1");
}

TEST_F(BootEndToEnd, Episode4ComesThroughTheProxyWhenTheDirectDownloadFailsThenFromTheCache) {
    ASSERT_EQ(Game().code, 0);  // the configuration with the bundles is cached
    AtEpisode4();
    // Two failures, matching the two bundle files, so at least two relays are expected below.
    server_.Hooks({{"failDirectBundleCount", 2}});
    GameRun r = Game();
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(r.Has("]main menu")) << r.log;
    EXPECT_TRUE(r.Has("[episode4.level]")) << "the direct failure is logged";
    auto stats = server_.Stats();
    EXPECT_GE(stats["proxyRelays"].get<int>(), 2);
    EXPECT_EQ(CachedBundles().size(), 2u);

    // Next launch: the cached bundles, nothing downloaded again.
    const auto downloads = stats["bundleDownloads"].dump();
    r = Game();
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(r.Has("]main menu")) << r.log;
    // Both sides are JSON dumped to text, which compares the whole value whatever its shape.
    EXPECT_EQ(server_.Stats()["bundleDownloads"].dump(), downloads);
    // And with the server down: the cached configuration and bundles.
    server_.Stop();
    r = Game();
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(r.Has("]main menu")) << r.log;
    EXPECT_EQ(CachedBundles().size(), 2u);
}

TEST_F(BootEndToEnd, ACutDownloadLeavesNoHalfFileAndTheNextTrySucceeds) {
    ASSERT_EQ(Game().code, 0);
    AtEpisode4();
    // The hook is limited to two cuts, so the later launch can receive whole files.
    server_.Hooks({{"cutBundleAfterBytes", 100}, {"cutBundleCount", 2}});
    // The loading menu keeps its error popup up until the player closes it: the run ends by frame count.
    GameRun r = Game({"--frames", "600"});
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_FALSE(r.Has("]main menu")) << r.log;
    // The message is evaluated just when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(CachedBundles().empty()) << CachedBundles().front();
    r = Game();
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(r.Has("]main menu")) << r.log;
    auto files = CachedBundles();
    ASSERT_EQ(files.size(), 2u);
    // Two files alone would not prove much; loading each one shows that it is a readable bundle.
    for (const auto& f : files) EXPECT_NO_THROW(engine::Bundle::LoadFromFile(f)) << f;
}

TEST_F(BootEndToEnd, ADamagedCacheIsReplacedByThePackagedCopy) {
    ASSERT_EQ(Game().code, 0);
    {
        // Truncating leaves a file of five bytes: it can be opened, but holds no whole
        // configuration. The block closes it before the game starts.
        std::ofstream out(data_.Path() / "save.bin", std::ios::binary | std::ios::trunc);
        out << "MWBO\x01";
    }
    server_.Stop();
    GameRun r = Game();
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(r.Has("[Quillfen]")) << r.log;
    EXPECT_EQ(Pref("CFGID"), "localConfig");
    EXPECT_EQ(Cache().cfgId, "localConfig");
    // The address is emptied along with the lost cache. As the update test shows, a matching
    // address spares the download, so a kept one would vouch for a configuration that is gone.
    EXPECT_EQ(Pref("ConfigURL"), "");
}

TEST_F(BootEndToEnd, ANewerBuildOnTheServerOffersTheUpdate) {
    SetPrefInt("FIRST_PLAY", 1);
    // 999 is above the build number 1 that the game stores for itself.
    server_.Hooks({{"buildNumber", "999"}});
    GameRun r = Game({"--frames", "400"});
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(r.Has("press_update_showup")) << r.log;
}

TEST_F(BootEndToEnd, ARequestWithoutTheTokenIsRefused) {
    const std::string body = R"({"developerDeviceId":"d","bundleId":"com.quillfen.marrowick"})";
    // The same body is posted twice and just the last argument differs, so the token alone decides
    // between 401 and 200.
    auto refused = server_.Post("player/auth", body, false);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
    auto accepted = server_.Post("player/auth", body, true);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 200);
}
