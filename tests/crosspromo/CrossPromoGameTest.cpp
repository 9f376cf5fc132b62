// The game and the back end as processes: the promotion reaches the main menu and the settings
// popup through the real boot, rotating over the games whose banners came, without the installed one.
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

#include "engine/platform/Paths.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGame = fs::path(MW_BINARY_DIR) / "app" / "marrowick";
const fs::path kServer = fs::path(MW_BINARY_DIR) / "server" / "marrowick-server";
const fs::path kArt = fs::path(MW_CONTENT_DIR) / "crosspromo";
constexpr const char* kToken = "promo-test-token-3d7e";

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs argv with env added until it ends (killed after `seconds`); output to log.
int RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& log, double seconds,
        pid_t* background = nullptr) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (FILE* out = std::fopen(log.c_str(), "w")) {
            dup2(fileno(out), 1);
            dup2(fileno(out), 2);
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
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

nlohmann::json Listed(const std::string& key, const std::string& name, const std::string& bundle) {
    return {{"imageLink", "{base}promo/" + key + ".png"}, {"clickedLink", "{base}promo/click/" + key},
            {"name", name}, {"impressionLink", "{base}promo/impression/" + key}, {"campaignId", key},
            {"bundleId", bundle}, {"resolution", "128x128"}};
}

}  // namespace

TEST(CrossPromoGame, TheMainMenuAndTheSettingsPopupRotateOverTheGamesThatCanBeShown) {
    ASSERT_TRUE(fs::exists(kGame) && fs::exists(kServer)) << "build the game and the server first";
    engine::ScopedTempFolder serverDir("mw-promo-server"), data("mw-promo-game");
    const fs::path srv = serverDir.Path();
    fs::create_directories(srv / "promo");
    for (const char* key : {"pebble_post", "lantern_drift", "moss_mortar"})
        fs::copy_file(kArt / "banners" / (std::string(key) + ".png"), srv / "promo" / (std::string(key) + ".png"));
    // Three games: one is installed, one names a banner the server does not have.
    std::ofstream(srv / "crosspromo.json") << nlohmann::json::array(
        {Listed("pebble_post", "Pebble Post", "com.quillfen.pebblepost"),
         Listed("lantern_drift", "Lantern Drift", "com.quillfen.lanterndrift"),
         Listed("missing_banner", "Moss & Mortar", "com.quillfen.mossandmortar"),
         Listed("moss_mortar", "Moss & Mortar Two", "com.quillfen.mossandmortar.two")})
                                         .dump();
    nlohmann::json config = nlohmann::json::parse(ReadText(fs::path(MW_CONTENT_DIR) / "config" / "GameConfig.json"));
    config["showCrossPromote"] = true;
    std::ofstream(srv / "GameConfig.json") << config.dump();
    std::ofstream(srv / "token") << kToken << "\n";
    pid_t server = 0;
    RunProcess({kServer.string(), "--port", "0", "--data", srv.string(), "--token-file", (srv / "token").string(),
         "--client-settings", (srv / "backend.json").string(), "--test-hooks"},
        {}, srv / "server.log", 0, &server);
    for (int i = 0; i < 400 && !fs::exists(srv / "backend.json"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    const auto settings = nlohmann::json::parse(ReadText(srv / "backend.json"), nullptr, false);
    ASSERT_TRUE(settings.is_object());
    const std::string base = settings.value("apiURL", "");
    const int port = std::stoi(base.substr(base.rfind(':') + 1));
    auto stats = [&] {
        httplib::Client c("127.0.0.1", port);
        auto r = c.Get("/test/stats", httplib::Headers{{"Quillfen-Token", kToken}});
        return r && r->status == 200 ? nlohmann::json::parse(r->body) : nlohmann::json();
    };

    const std::vector<std::string> env = {"MARROWICK_INSTALLED_APPS=com.other.app,com.quillfen.lanterndrift"};
    const std::vector<std::string> game = {kGame.string(), "--headless", "--data", data.Path().string(), "--backend",
                                           (srv / "backend.json").string()};
    // The first launch (intro) fetches the list and its banners.
    auto first = game;
    first.insert(first.end(), {"--exit-when-ready", "--frames", "3000"});
    ASSERT_EQ(RunProcess(first, env, data.Path() / "run1.log", 90), 0) << ReadText(data.Path() / "run1.log");
    // Then the main menu, the settings popup over it, closed, and a tap on the main menu's promotion.
    std::ofstream(data.Path() / "script.txt") << "5.0 tap 489 47\n8.0 key back\n10.0 tap 270 915\n";
    auto second = game;
    second.insert(second.end(), {"--input", (data.Path() / "script.txt").string()});
    ASSERT_EQ(RunProcess(second, env, data.Path() / "run2.log", 90), 0) << ReadText(data.Path() / "run2.log");

    const nlohmann::json s = stats();
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    EXPECT_FALSE(s["promoBanners"].contains("lantern_drift.png")) << "the installed game is not even downloaded";
    EXPECT_TRUE(s["promoBanners"].contains("pebble_post.png")) << s.dump();
    EXPECT_TRUE(s["promoBanners"].contains("moss_mortar.png")) << s.dump();
    // Main menu, settings, main menu again: shown in turn, never the installed game or the one without a banner.
    const auto& shown = s["promoImpressions"];
    EXPECT_EQ(shown.value("pebble_post", 0), 2) << s.dump();
    EXPECT_EQ(shown.value("moss_mortar", 0), 1) << s.dump();
    EXPECT_FALSE(shown.contains("lantern_drift"));
    EXPECT_FALSE(shown.contains("missing_banner"));
    EXPECT_EQ(s["promoClicks"].value("pebble_post", 0), 1) << "the second main menu showed Pebble Post again";
    EXPECT_NE(ReadText(data.Path() / "run2.log").find("[NativeOS] open https://play.google.com/store/apps/details?id=com.quillfen.pebblepost&referrer=campaign_id%253Dpebble_post"),
              std::string::npos);
}
