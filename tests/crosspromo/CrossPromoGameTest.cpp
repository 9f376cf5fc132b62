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
#include "harness/Process.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGame = harness::GameExe();
const fs::path kServer = harness::ServerExe();
const fs::path kArt = fs::path(MW_CONTENT_DIR) / "crosspromo";
constexpr const char* kToken = "promo-test-token-3d7e";
using harness::ReadText;

nlohmann::json Listed(const std::string& key, const std::string& name, const std::string& bundle) {
    return {{"imageLink", "{base}promo/" + key + ".png"},
            {"clickedLink", "{base}promo/click/" + key},
            {"name", name},
            {"impressionLink", "{base}promo/impression/" + key},
            {"campaignId", key},
            {"bundleId", bundle},
            {"resolution", "128x128"}};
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
    std::ofstream(srv / "crosspromo.json")
        << nlohmann::json::array({Listed("pebble_post", "Pebble Post", "com.quillfen.pebblepost"),
                                  Listed("lantern_drift", "Lantern Drift", "com.quillfen.lanterndrift"),
                                  Listed("missing_banner", "Moss & Mortar", "com.quillfen.mossandmortar"),
                                  Listed("moss_mortar", "Moss & Mortar Two", "com.quillfen.mossandmortar.two")})
               .dump();
    nlohmann::json config = nlohmann::json::parse(ReadText(fs::path(MW_CONTENT_DIR) / "config" / "GameConfig.json"));
    config["showCrossPromote"] = true;
    std::ofstream(srv / "GameConfig.json") << config.dump();
    harness::Backend server(srv, kToken);
    ASSERT_TRUE(server.Start()) << ReadText(server.Log());
    auto stats = [&] { return server.Stats(); };

    const std::vector<std::string> env = {"MARROWICK_INSTALLED_APPS=com.other.app,com.quillfen.lanterndrift"};
    const std::vector<std::string> game = {kGame.string(),       "--headless", "--data",
                                           data.Path().string(), "--backend",  server.Settings().string()};
    // The first launch (intro) fetches the list and its banners.
    auto first = game;
    first.insert(first.end(), {"--exit-when-ready", "--frames", "3000"});
    ASSERT_EQ(harness::Run(first, env, data.Path() / "run1.log", 90), 0) << ReadText(data.Path() / "run1.log");
    // Then the main menu, the settings popup over it, closed, and a tap on the main menu's promotion.
    std::ofstream(data.Path() / "script.txt") << "5.0 tap 489 47\n8.0 key back\n10.0 tap 270 915\n";
    auto second = game;
    second.insert(second.end(), {"--input", (data.Path() / "script.txt").string()});
    ASSERT_EQ(harness::Run(second, env, data.Path() / "run2.log", 90), 0) << ReadText(data.Path() / "run2.log");

    const nlohmann::json s = stats();
    server.Stop();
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
    EXPECT_NE(
        ReadText(data.Path() / "run2.log").find("[NativeOS] open https://play.google.com/store/apps/details?id=com.quillfen.pebblepost&referrer=campaign_id%253Dpebble_post"),
        std::string::npos);
}
