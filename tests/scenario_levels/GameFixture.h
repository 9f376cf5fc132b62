#pragma once
// The whole game headless, as `marrowick` starts it: the shell scene with the game stage
// beside it, in a fresh data folder, on the virtual clock; touches go through the
// application's input script. `driver` waits for screens and taps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "boot/GameRuntime.h"
#include "harness/Game.h"
#include "drawing/Points.h"
#include "engine/app/Application.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "levels/ContentSource.h"
#include "levels/story/Dialog.h"
#include "core/GameSettings.h"
#include "levels/LevelContent.h"
#include "levels/LevelSpawner.h"
#include "levels/PlayLevels.h"
#include "progress/RoundInfo.h"
#include "levels/Tutorial.h"
#include "progress/SaveGameData.h"
#include "services/TrackingManager.h"
#include "ui/UIManager.h"

namespace scenario {

inline std::filesystem::path Root() { return harness::SourceRoot(); }

inline Marrowick::PointsInfo PreparedDrawing(const std::string& key) {
    std::ifstream in(Root() / "content" / "drawings" / "prepared" / (key + ".points"));
    std::stringstream s;
    s << in.rdbuf();
    Marrowick::PointsInfo d;
    EXPECT_TRUE(Marrowick::PointsInfo::FromJson(s.str(), d)) << key;
    return d;
}

class GameTest : public ::testing::Test {
protected:
    // Before the game boots (a save record to start from, another content source).
    virtual void BeforeBoot() {}

    void SetUp() override {
        roots = std::make_unique<engine::ScopedDataRoots>();
        Boot();
    }
    // The game's start on the data folder of `roots`.
    void Boot() {
        Marrowick::TrackingManager::SetObserver([this](const std::string& name, const std::string& value,
                                                       const std::string&) { events.push_back(name + ":" + value); });
        harness::GameStart start;
        start.gameStage = true;
        start.beforeScene = [this](engine::Application&) { BeforeBoot(); };
        ASSERT_NO_FATAL_FAILURE(harness::StartGame(app, start));
        driver = std::make_unique<Marrowick::GameDriver>(*app);
        save = app->engine().assets().Get<Marrowick::SaveGameData>("SaveGameData");
        round = app->engine().assets().Get<Marrowick::RoundInfo>("RoundInfo");
        ASSERT_TRUE(save && round);
        ASSERT_TRUE(driver->WaitFor(20, [this] {
            return driver->Current() == Marrowick::MenuType::MENU_MAIN && driver->Settled() &&
                   Marrowick::LevelSpawner::Instance() && !Marrowick::LevelSpawner::Instance()->IsLoading();
        })) << "the main menu did not come";
    }
    void TearDown() override {
        Shutdown();
        roots.reset();
    }
    void Shutdown() {
        driver.reset();
        app.reset();
        Marrowick::TrackingManager::SetObserver(nullptr);
        Marrowick::GameSettings::Levels.reset();
        Marrowick::ContentSource::SetCurrent(nullptr);
        engine::Preferences::CloseInstance();
    }
    // The game ends where it stands (nothing collected, no menu left) and starts again on the
    // same data folder, as after the process was killed.
    void Restart() {
        Shutdown();
        events.clear();
        Boot();
    }

    Marrowick::MenuType Current() const { return driver->Current(); }
    // Collects an unlock announcement on the way, as a player would.
    bool WaitMenu(Marrowick::MenuType type, double seconds = 20) {
        return driver->WaitFor(seconds, [&] {
            driver->CollectAnnouncement();
            return Current() == type && driver->Settled();
        });
    }
    // From the main menu through the character's line (and the tutorial when it shows).
    void PlayToDrawingScreen(bool throughTutorial = true) {
        ASSERT_TRUE(driver->TapButton("Play"));
        ASSERT_TRUE(driver->WaitFor(30, [&] {
            if (Current() == Marrowick::MenuType::MENU_DRAW && driver->Settled() &&
                !(throughTutorial && Marrowick::Tutorial::IsOverlayShowing()))
                return true;
            auto* d = Marrowick::Dialog::Instance();
            if ((d && d->waitForInput) || (throughTutorial && Marrowick::Tutorial::IsOverlayShowing()))
                driver->Tap({270, 430});
            return false;
        })) << "no drawing screen";
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e.rfind(event, 0) == 0;
        return n;
    }

    std::unique_ptr<engine::ScopedDataRoots> roots;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<Marrowick::GameDriver> driver;
    Marrowick::SaveGameData* save = nullptr;
    Marrowick::RoundInfo* round = nullptr;
    std::vector<std::string> events;
};

// A player at episode 1's last level with hearts to spare.
class LastLevelOfEpisodeOneTest : public GameTest {
protected:
    void BeforeBoot() override {
        engine::Preferences::Instance().SetString("SAVE_GAME_DATA",
                                                  R"({"Hearts":5,"LevelsUnlocked":19,"CountDownTime":""})");
    }
};

}  // namespace scenario
