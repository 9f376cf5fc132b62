// A new player's first launch through the real boot: an empty data folder, no "FIRST_PLAY",
// the intro story to its end, then "Touch to continue" with a tap or a drag. The touch's
// first frame destroys the intro while the finger is still down over it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "boot/Boot.h"
#include "boot/GameRuntime.h"
#include "boot/StartupScreens.h"
#include "core/OfflineData.h"
#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Screen.h"
#include "core/GameSettings.h"
#include "harness/Game.h"
#include "levels/LevelContent.h"
#include "levels/PlayLevels.h"
#include "ui/ScriptedInput.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIGraphics.h"
#include "ui/Transition.h"

namespace fs = std::filesystem;
using namespace Marrowick;

namespace {

IntroScreen* Intro() {
    for (auto* c : engine::AllComponents())
        if (auto* i = dynamic_cast<IntroScreen*>(c); i && i->IsAlive() && !i->IsDestroyPending()) return i;
    return nullptr;
}

MenuLoading* Loading() {
    for (auto* c : engine::AllComponents())
        if (auto* l = dynamic_cast<MenuLoading*>(c); l && l->IsAlive() && !l->IsDestroyPending()) return l;
    return nullptr;
}

// An empty data folder, no back end.
harness::GameStart NewPlayer(const fs::path& persistent) {
    harness::GameStart start;
    start.returningPlayer = false;
    start.backendSettings = persistent / "no-backend.json";
    start.gameStage = true;
    start.beforeScene = [](engine::Application&) {
        ASSERT_FALSE(Quillfen::Utilities::OfflineData::ContainsKey("FIRST_PLAY")) << "a new player";
    };
    return start;
}

// Before a run of the game on an empty folder: offline, headless, the packaged data and the types.
void PrepareRun() {
    setenv("MARROWICK_OFFLINE", "1", 1);
    GameSettings::ResetToDefaults();
    harness::PrepareStart(NewPlayer(fs::path()));
}

// A new player's start through the real boot, up to the shell scene with the game stage.
void BootNewPlayer(engine::Application& app, const engine::ScopedDataRoots& roots) {
    harness::BootApp(app, NewPlayer(roots.Persistent()));
}

TEST(FirstLaunch, TheIntroShowsAloneAndTheLoadingBarOnlyMovesForward) {
    engine::ScopedDataRoots roots;
    PrepareRun();
    {
        engine::ApplicationOptions o;
        o.headless = true;
        engine::Application app(o);
        ASSERT_NO_FATAL_FAILURE(BootNewPlayer(app, roots));
        GameDriver driver(app);
        float bar = 0;
        int framesWithIntro = 0, framesWithBoth = 0;
        bool barWentBack = false;
        ASSERT_TRUE(driver.WaitFor(60, [&] {
            MenuLoading* loading = Loading();
            const bool loadingShown = loading && loading->gameObject()->activeInHierarchy();
            if (loadingShown && loading->progressBar) {
                const float now = loading->progressBar->fillAmount;
                barWentBack = barWentBack || now < bar - 1e-6f;
                bar = now;
            }
            IntroScreen* intro = Intro();
            const Transition* fade = Transition::Instance();
            const bool covered = fade && fade->Screen && fade->Screen->color.a >= 0.999f;
            if (intro && !covered) {
                ++framesWithIntro;
                framesWithBoth += loadingShown;
            }
            return intro && intro->isIntroFinish;
        })) << "the intro did not play to its end";
        EXPECT_FALSE(barWentBack) << "the loading bar went back";
        EXPECT_GT(framesWithIntro, 0);
        EXPECT_EQ(framesWithBoth, 0) << "the loading screen showed through the intro";
        // The intro stands on its own paper: nothing of the level's scene shows through its pages.
        engine::Transform* backing = Intro()->transform()->Find("Backing");
        ASSERT_NE(backing, nullptr);
        auto* paper = backing->gameObject()->GetComponent<engine::UIImage>();
        ASSERT_NE(paper, nullptr);
        EXPECT_GE(paper->color.a, 0.999f);
    }
    GameSettings::Levels.reset();
    engine::Preferences::CloseInstance();
}

TEST(FirstLaunch, TouchToContinueAtTheIntrosEndOpensTheFirstLevel) {
    struct Case {
        const char* gesture;
        const char* script;  // seconds from the intro's end; the form of `marrowick --input`
    };
    const Case cases[] = {
        {"tap", "0.0 tap 270 860\n"},
        {"drag", "0.0 drag 0.5 270 860 300 700 200 500\n"},
        {"tap, then a second tap", "0.0 tap 270 860\n0.05 tap 270 860\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        // A desktop without a country in its locale, offline: ordinary, so nothing is logged as an error.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", "C.UTF-8", 1);
        engine::LogCapture log(true);
        engine::ScopedDataRoots roots;
        ASSERT_TRUE(fs::is_empty(roots.Persistent()));
        PrepareRun();
        {
            engine::ApplicationOptions o;
            o.headless = true;
            engine::Application app(o);
            ASSERT_NO_FATAL_FAILURE(BootNewPlayer(app, roots));
            GameDriver driver(app);

            ASSERT_TRUE(driver.WaitFor(60, [] { return Intro() && Intro()->isIntroFinish && Boot::IsReadyToPlay(); }))
                << "the intro did not play to its end";
            ASSERT_TRUE(Intro()->touchToContinue && Intro()->touchToContinue->activeInHierarchy())
                << "Touch to continue is not shown";
            std::string error;
            ASSERT_TRUE(ScriptedInput::Parse(c.script, engine::Screen::width(), engine::Screen::height(), app.script(),
                                             error, app.engine().time().time))
                << error;
            ASSERT_TRUE(driver.WaitFor(20, [&] { return Intro() == nullptr; })) << "the intro stayed";
            // Through the rest of the gesture and into the first level.
            ASSERT_TRUE(driver.WaitFor(
                30, [&] { return driver.Current() == MenuType::MENU_INGAME && app.script().EndTime() < driver.Now(); }))
                << "menu " << static_cast<int>(driver.Current());
            for (int i = 0; i < 60; ++i) driver.Frame();
            EXPECT_TRUE(Quillfen::Utilities::OfflineData::ContainsKey("FIRST_PLAY"));
        }
        for (const engine::LogLine& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        GameSettings::Levels.reset();
        engine::Preferences::CloseInstance();
    }
}

}  // namespace
