/*
 * SetUp clears the process-wide state, takes the content's GameConfig as the one to serve and
 * registers the routes; a test may then flip the switches or call SetServed, and calls Start
 * before it uses the driver. The game asks /rc/config, gets an address holding the current version
 * number and fetches the file from there. Handlers may run on other threads than the test, which
 * is why the configuration text and version share a mutex and the switches and counters are
 * atomic.
 */
#pragma once
// The whole game headless, as `marrowick` starts it, against a loopback back end that a test
// scripts: whether it answers the configuration request, the configuration it serves, whether
// bundle downloads and the proxy succeed. Every request is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "boot/Boot.h"
#include "boot/BootFixture.h"
#include "core/GameConfig.h"
#include "boot/GameRuntime.h"
#include "boot/RemoteConfig.h"
#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "harness/Game.h"
#include "engine/core/GameObject.h"
#include "levels/AutoColoringItem.h"
#include "levels/ContentSource.h"
#include "core/GameSettings.h"
#include "levels/LevelContent.h"
#include "levels/LevelSpawner.h"
#include "levels/PlayLevels.h"
#include "progress/RoundInfo.h"
#include "levels/Tutorial.h"
#include "levels/story/Dialog.h"
#include "services/DeviceInfo.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"

namespace onlinegame {

namespace fs = std::filesystem;
using Marrowick::MenuType;

// A file that cannot be opened gives "", not an error.
inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The item a level's template places (its coloured result), "" when none.
inline std::string PlacedItem(engine::GameObject* level) {
    if (!level) return "";
    // The loop returns in its first pass, so this is the first item found, and an empty result
    // falls through to "".
    for (auto* c : level->GetComponentsInChildren<Marrowick::AutoColoringItem>()) return c->itemName;
    return "";
}

class OnlineGame : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("MARROWICK_OFFLINE");
        // Set up before Preferences is used and released last in TearDown, after Preferences has
        // been closed.
        roots = std::make_unique<engine::ScopedDataRoots>();
        engine::Preferences::Instance().SetString("BUILD_NUMBER", "1");
        Quillfen::SDK::DeviceInfo::Instance().Reset();
        Marrowick::RemoteConfig::Instance().Reset();
        Marrowick::GameSettings::ResetToDefaults();
        served = Marrowick::GameConfig::FromJsonText(ReadText(fs::path(MW_CONTENT_DIR) / "config" / "GameConfig.json"));
        // The only difference from the content's configuration, so a test can tell that the served
        // one is in use.
        served.cfgId = "served";
        Serve();
    }
    void TearDown() override {
        // The driver was built on a reference to the application, so it has to go first.
        driver.reset();
        app.reset();
        engine::GfxAssets::Clear();
        Marrowick::ContentSource::SetCurrent(nullptr);
        engine::Preferences::CloseInstance();
        Quillfen::SDK::DeviceInfo::Instance().Reset();
        Marrowick::RemoteConfig::Instance().Reset();
        Marrowick::GameSettings::ResetToDefaults();
        roots.reset();
    }

    // Boots the real first scene with the game stage beside it.
    void Start() {
        const fs::path settings = roots->Persistent() / "backend.json";
        // The temporary stream closes at the end of this statement, so the settings are complete
        // on disk before the game starts.
        std::ofstream(settings) << nlohmann::json{{"apiURL", server.Base()}, {"quillfenToken", "t0k3n"}}.dump();
        harness::GameStart start;
        start.packaged = fs::path(MW_ASSETS_DIR) / "StreamingAssets";
        start.backendSettings = settings;
        start.gameStage = true;
        // A fatal assertion leaves only the function it stands in; the macro makes Start return as
        // well. Callers of Start need the same care, or they go on with a null driver.
        ASSERT_NO_FATAL_FAILURE(harness::StartGame(app, start));
        driver = std::make_unique<Marrowick::GameDriver>(*app);
        round = app->engine().assets().Get<Marrowick::RoundInfo>("RoundInfo");
        ASSERT_NE(round, nullptr);
    }
    // The configuration file the back end names from now on.
    void SetServed(const Marrowick::GameConfig& c) {
        // Text and version change under one lock, so a handler cannot pair a new text with an old
        // number. The first call, from SetUp, gives cfg1.json and the next cfg2.json: a new
        // address, where an unchanged one could leave the game with its cache.
        std::lock_guard lock(server.mutex);
        configText = c.ToJson().dump();
        ++configVersion;
    }

    MenuType Current() const { return driver->Current(); }
    bool Settled() const { return driver->Settled(); }
    MenuType TopPopup() const { return harness::TopPopup(); }
    static bool FadeClear() { return harness::FadeClear(); }
    bool WaitMenu(MenuType type, double seconds = 20) {
        return driver->WaitFor(seconds, [&] { return Current() == type && Settled() && FadeClear(); });
    }
    // From the main menu through the character's line and the tutorial to the drawing screen.
    bool PlayToDrawingScreen() {
        if (!driver->TapButton("Play")) return false;
        // The condition also acts: on each check it taps while the dialog waits for input or the
        // tutorial overlay shows. The overlay is tested as well as the menu, because it can still
        // show once the drawing menu is current.
        return driver->WaitFor(30, [&] {
            if (Current() == MenuType::MENU_DRAW && Settled() && !Marrowick::Tutorial::IsOverlayShowing()) return true;
            auto* d = Marrowick::Dialog::Instance();
            if ((d && d->waitForInput) || Marrowick::Tutorial::IsOverlayShowing()) driver->Tap({270, 430});
            return false;
        });
    }
    // The app goes to the background and comes back (boot then asks for the configuration again).
    void LeaveAndComeBack() {
        app->engine().SendApplicationFocus(false);
        // A frame in between lets the game run while it is out of focus before focus returns.
        driver->Frame();
        app->engine().SendApplicationFocus(true);
    }

    engine::GameObject* HeldLevel() const {
        Marrowick::LevelSpawner* s = Marrowick::LevelSpawner::Instance();
        // Null both when there is no spawner and when it holds no level.
        return s ? s->currentLevel.Get() : nullptr;
    }

    boottest::LoopbackServer server;
    // Guarded by server.mutex.
    std::string configText;
    int configVersion = 0;
    std::atomic<bool> answerConfig{true};  // false: the configuration request gets 503
    std::atomic<bool> bundlesOk{true};     // false: bundle downloads and the proxy get 503
    std::atomic<int> levelBundleRequests{0}, sceneBundleRequests{0}, proxyRequests{0};

    Marrowick::GameConfig served;
    std::unique_ptr<engine::ScopedDataRoots> roots;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<Marrowick::GameDriver> driver;
    // Not owned here: it comes from the application's assets, so use it only while app is alive.
    Marrowick::RoundInfo* round = nullptr;

private:
    bool serving_ = false;
    void Serve() {
        // The text is set before the routes exist, so no request can find it empty. The flag below
        // keeps the routes from being registered twice.
        SetServed(served);
        if (serving_) return;
        serving_ = true;
        // Handlers take a copy of this helper, because it is local to Serve and they run after
        // Serve has returned.
        auto json = [](httplib::Response& res, int status, const std::string& body) {
            res.status = status;
            res.set_content(body, "application/json");
        };
        server.server.Post("/player/auth", [json](const httplib::Request&, httplib::Response& res) {
            json(res, 200, R"({"qfUid":"0123456789abcdef0123456789abcdef"})");
        });
        server.server.Post("/rc/build", [json](const httplib::Request&, httplib::Response& res) {
            json(res, 200, R"({"message":"1"})");
        });
        server.server.Post("/rc/config", [this, json](const httplib::Request&, httplib::Response& res) {
            if (!answerConfig) return json(res, 503, R"({"message":"down"})");
            std::lock_guard lock(server.mutex);
            json(res, 200,
                 nlohmann::json{{"message", server.Url("files/cfg" + std::to_string(configVersion) + ".json")}}.dump());
        });
        // The pattern accepts any version number and answers with the current text, so an older
        // address also gets the newest configuration.
        server.server.Get(R"(/files/cfg\d+\.json)", [this, json](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(server.mutex);
            json(res, 200, configText);
        });
        server.server.Get(R"(/bundles/(episode\d+)\.(level|scene))", [this](const httplib::Request& r,
                                                                            httplib::Response& res) {
            (r.matches[2] == "level" ? levelBundleRequests : sceneBundleRequests)++;
            // The request has been counted already, so refused downloads show up in the counters
            // too.
            if (!bundlesOk) {
                res.status = 503;
                return;
            }
            // Taken from the build tree, not from the packaged assets: /bundles/episode2.level is
            // read from bundles/episode2.level there.
            const fs::path file = fs::path(MW_BINARY_DIR) / "bundles" / (r.matches[1].str() + "." + r.matches[2].str());
            res.set_content(ReadText(file), "application/zip");
        });
        server.server.Get("/game/proxy", [this](const httplib::Request&, httplib::Response& res) {
            // Refuses whatever bundlesOk says, so the proxy cannot stand in for a failed download;
            // the counter shows that it was tried.
            ++proxyRequests;
            res.status = 503;
        });
    }
};

}  // namespace onlinegame
