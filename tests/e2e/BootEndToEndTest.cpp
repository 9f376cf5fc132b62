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
#include "server_pg/PgCluster.h"

namespace fs = std::filesystem;
using Marrowick::GameConfig;

namespace {

const fs::path kGame = fs::path(MW_BINARY_DIR) / "app" / "marrowick";
const fs::path kServer = fs::path(MW_BINARY_DIR) / "server" / "marrowick-server";
const fs::path kBundles = fs::path(MW_BINARY_DIR) / "bundles";

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs argv with env added; output (both streams) to `log`; killed after `seconds`.
int RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& log,
               double seconds, pid_t* background = nullptr) {
    pid_t pid = fork();
    if (pid == 0) {
        FILE* out = std::fopen(log.c_str(), "w");
        if (out) {
            dup2(fileno(out), 1);
            dup2(fileno(out), 2);
        }
        for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    if (background) {
        *background = pid;
        return 0;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

class Server {
public:
    Server(fs::path dir, std::string token) : dir_(std::move(dir)), token_(std::move(token)) {}
    ~Server() { Stop(); }
    // On PostgreSQL when the storage is asked for (a new database each start).
    static bool OnPostgres() {
        const char* s = std::getenv("MW_E2E_STORAGE");
        return s && std::string(s) == "postgres";
    }
    bool Start() {
        fs::create_directories(dir_);
        std::ofstream(dir_ / "token") << token_ << "\n";
        fs::remove(Settings());
        std::vector<std::string> argv = {kServer.string(), "--port", "0", "--data", dir_.string(), "--token-file",
                                         (dir_ / "token").string(), "--client-settings", Settings().string(),
                                         "--test-hooks"};
        if (OnPostgres()) {
            auto& pg = servertest::PgCluster::Shared();
            if (!pg.Available()) return false;
            argv.insert(argv.end(), {"--storage", "postgres", "--pg-url", pg.NewDatabase()});
        }
        RunProcess(argv, {}, dir_ / "server.log", 0, &pid_);
        for (int i = 0; i < 200 && !fs::exists(Settings()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        auto j = nlohmann::json::parse(ReadText(Settings()), nullptr, false);
        if (!j.is_object()) return false;
        base_ = j.value("apiURL", "");
        port_ = std::stoi(base_.substr(base_.rfind(':') + 1));
        return !base_.empty();
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }
    fs::path Settings() const { return dir_ / "backend.json"; }
    const std::string& Base() const { return base_; }
    httplib::Result Post(const std::string& path, const std::string& body, bool withToken = true) {
        httplib::Client c("127.0.0.1", port_);
        httplib::Headers h;
        if (withToken) h.emplace("Quillfen-Token", token_);
        return c.Post("/" + path, h, body, "application/json");
    }
    nlohmann::json Stats() {
        httplib::Client c("127.0.0.1", port_);
        auto r = c.Get("/test/stats", httplib::Headers{{"Quillfen-Token", token_}});
        return r && r->status == 200 ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
    }
    void Hooks(const nlohmann::json& hooks) {
        auto r = Post("test/hooks", hooks.dump());
        ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
    }

private:
    fs::path dir_;
    std::string token_;
    std::string base_;
    int port_ = 0;
    pid_t pid_ = 0;
};

struct GameRun {
    int code = 0;
    std::string log;
    bool Has(const std::string& s) const { return log.find(s) != std::string::npos; }
};

class BootEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kGame) && fs::exists(kServer)) << "build the game and the server first";
        // The served configuration: 80 levels (episode 4 starts at level 61), a recognisable id.
        GameConfig config = GameConfig::FromJsonText(ReadText(fs::path(MW_CONTENT_DIR) / "config" / "GameConfig.json"));
        config.cfgId = "e2e-served";
        const auto rows = config.LevelsInfo;
        while (config.LevelsInfo.size() < 80) config.LevelsInfo.push_back(rows[config.LevelsInfo.size() % rows.size()]);
        fs::create_directories(serverDir_.Path() / "bundles" / "episode4" / "1");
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
        std::vector<std::string> argv = {kGame.string(), "--headless", "--data", data_.Path().string(), "--backend",
                                         (backend.empty() ? server_.Settings() : backend).string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        if (std::find(extra.begin(), extra.end(), "--frames") == extra.end()) {
            argv.push_back("--exit-when-ready");
            argv.insert(argv.end(), {"--frames", "3000"});
        }
        env.push_back("SDL_VIDEODRIVER=offscreen");
        env.push_back("SDL_AUDIODRIVER=dummy");
        GameRun r;
        const fs::path log = data_.Path() / ("run" + std::to_string(++runs_) + ".log");
        r.code = RunProcess(argv, env, log, 90);
        r.log = ReadText(log);
        return r;
    }

    // The game's key-value store between runs.
    std::string Pref(const std::string& key, const std::string& fallback = "<absent>") {
        engine::Paths::SetPersistentDataPath(data_.Path());
        auto& p = engine::Preferences::Instance();
        std::string v = p.HasKey(key) ? (p.KindOf(key) == engine::Preferences::Kind::Int ? std::to_string(p.GetInt(key, 0))
                                                                                          : p.GetString(key, ""))
                                      : fallback;
        engine::Preferences::CloseInstance();
        return v;
    }
    void SetPref(const std::string& key, const std::string& value) {
        engine::Paths::SetPersistentDataPath(data_.Path());
        engine::Preferences::Instance().SetString(key, value);
        engine::Preferences::CloseInstance();
    }
    void SetPrefInt(const std::string& key, int value) {
        engine::Paths::SetPersistentDataPath(data_.Path());
        engine::Preferences::Instance().SetInt(key, value);
        engine::Preferences::CloseInstance();
    }
    GameConfig Cache() { return engine::BinaryArchive::ReadFile<GameConfig>(data_.Path() / "save.bin"); }
    // A returning player at level 61 (episode 4).
    void AtEpisode4() {
        SetPref("SAVE_GAME_DATA", R"({"Hearts":5,"LevelsUnlocked":60})");
        SetPrefInt("FIRST_PLAY", 1);
        SetPref("BUILD_NUMBER", "1");
    }
    // Every file in the bundle cache is a whole bundle.
    std::vector<fs::path> CachedBundles() {
        std::vector<fs::path> files;
        const fs::path root = data_.Path() / "BundleCache";
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file() && it->path().filename() != "url") files.push_back(it->path());
        return files;
    }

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
    EXPECT_EQ(stats["qfuidRequests"], 1);
    EXPECT_EQ(stats["configFileDownloads"], 1);
    EXPECT_EQ(r.log.find("e2e-token-5f3a9c"), std::string::npos) << "the token is never logged";
}

TEST_F(BootEndToEnd, WithTheServerDownTheCachedConfigurationIsUsed) {
    ASSERT_EQ(Game().code, 0);
    const std::string url = Pref("ConfigURL");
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
    EXPECT_EQ(server_.Stats()["qfuidRequests"], 0);
}

TEST_F(BootEndToEnd, AnUpdateAnsweredWithTheSameAddressKeepsTheCache) {
    ASSERT_EQ(Game().code, 0);
    SetPref("BUILD_NUMBER", "0");  // the player had an older build
    GameRun r = Game();
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(server_.Stats()["configFileDownloads"], 1) << "the cache is current";
    EXPECT_EQ(Pref("CFGID"), "e2e-served");
    EXPECT_EQ(Pref("BUILD_NUMBER"), "1");
}

TEST_F(BootEndToEnd, Episode4ComesThroughTheProxyWhenTheDirectDownloadFailsThenFromTheCache) {
    ASSERT_EQ(Game().code, 0);  // the configuration with the bundles is cached
    AtEpisode4();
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
    server_.Hooks({{"cutBundleAfterBytes", 100}, {"cutBundleCount", 2}});
    // The loading menu keeps its error popup up until the player closes it: the run ends by frame count.
    GameRun r = Game({"--frames", "600"});
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_FALSE(r.Has("]main menu")) << r.log;
    EXPECT_TRUE(CachedBundles().empty()) << CachedBundles().front();
    r = Game();
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(r.Has("]main menu")) << r.log;
    auto files = CachedBundles();
    ASSERT_EQ(files.size(), 2u);
    for (const auto& f : files) EXPECT_NO_THROW(engine::Bundle::LoadFromFile(f)) << f;
}

TEST_F(BootEndToEnd, ADamagedCacheIsReplacedByThePackagedCopy) {
    ASSERT_EQ(Game().code, 0);
    {
        std::ofstream out(data_.Path() / "save.bin", std::ios::binary | std::ios::trunc);
        out << "MWBO\x01";
    }
    server_.Stop();
    GameRun r = Game();
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(r.Has("[Quillfen]")) << r.log;
    EXPECT_EQ(Pref("CFGID"), "localConfig");
    EXPECT_EQ(Cache().cfgId, "localConfig");
    EXPECT_EQ(Pref("ConfigURL"), "");
}

TEST_F(BootEndToEnd, ANewerBuildOnTheServerOffersTheUpdate) {
    SetPrefInt("FIRST_PLAY", 1);
    server_.Hooks({{"buildNumber", "999"}});
    GameRun r = Game({"--frames", "400"});
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(r.Has("press_update_showup")) << r.log;
}

TEST_F(BootEndToEnd, ARequestWithoutTheTokenIsRefused) {
    const std::string body = R"({"developerDeviceId":"d","bundleId":"com.quillfen.marrowick"})";
    auto refused = server_.Post("player/auth", body, false);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
    auto accepted = server_.Post("player/auth", body, true);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 200);
}
