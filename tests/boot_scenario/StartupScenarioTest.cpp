// The real first scene headless, offline: boot, the loading menu's retry after its error
// popup, the intro's exit, and a configuration that arrives after boot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "boot/AssetBundleMgr.h"
#include "boot/Boot.h"
#include "core/GameInfo.h"
#include "boot/GameRuntime.h"
#include "boot/RemoteConfig.h"
#include "boot/StartupScreens.h"
#include "core/OfflineData.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "harness/Game.h"
#include "services/DeviceInfo.h"
#include "services/QuillfenSDK.h"
#include "ui/UIManager.h"

namespace fs = std::filesystem;
using namespace Marrowick;
using Quillfen::Utilities::OfflineData;

namespace {

// Each test writes its preferences and any damage to the packaged files first, then calls Start,
// then steps frames by hand. Nothing moves between frames, so every wait is a count of frames.
class StartupScenario : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("MARROWICK_OFFLINE", "1", 1);
        // These roots give the test its own packaged and persistent folders, so a file cut short
        // there does not reach the source assets that the next line copies from.
        roots_ = std::make_unique<engine::ScopedDataRoots>();
        // A copy of the packaged folder that a test may damage.
        fs::copy(fs::path(MW_ASSETS_DIR) / "StreamingAssets", roots_->Packaged(), fs::copy_options::recursive);
        // These objects outlive a single test. They are reset here and again in TearDown, so
        // neither an earlier test nor a later one shares their state.
        Quillfen::SDK::DeviceInfo::Instance().Reset();
        RemoteConfig::Instance().Reset();
        GameSettings::ResetToDefaults();
    }
    // The packaged copy of `roots_`; "FIRST_PLAY" as the test set it.
    void Start() {
        harness::GameStart start;
        start.returningPlayer = false;
        // With no packaged folder named, the start uses the one in `roots_`, along with whatever
        // the test did to it before calling Start.
        start.packaged.reset();
        start.backendSettings = roots_->Persistent() / "no-backend.json";
        ASSERT_NO_FATAL_FAILURE(harness::StartGame(app_, start));
    }
    // The application goes first, while the state it runs on still exists. The data folders go
    // last, after the preferences have been closed.
    void TearDown() override {
        app_.reset();
        engine::GfxAssets::Clear();
        engine::Preferences::CloseInstance();
        Quillfen::SDK::DeviceInfo::Instance().Reset();
        RemoteConfig::Instance().Reset();
        GameSettings::ResetToDefaults();
        unsetenv("MARROWICK_OFFLINE");
        roots_.reset();
    }
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        return harness::FramesUntil(*app_, done, maxFrames);
    }
    // The current menu (a popup over it aside).
    static MenuType Top() { return harness::Current(); }
    // Null when there is no UIManager yet or no popup is up, so callers test the pointer before
    // asking for its type.
    static MenuItem* TopPopup() {
        UIManager* ui = UIManager::Instance();
        return ui ? ui->GetTopPopup() : nullptr;
    }
    // Searches every live component on each call. A screen already marked for destruction counts
    // as gone, so null means the intro has been left. Call it again after stepping frames rather
    // than keeping the pointer.
    IntroScreen* Intro() {
        for (auto* c : engine::AllComponents())
            if (auto* i = dynamic_cast<IntroScreen*>(c); i && i->IsAlive() && !i->IsDestroyPending()) return i;
        return nullptr;
    }
    // This only scripts the key at the current engine time. A frame has to run before the game can
    // react to it.
    void Back() { app_->script().Key(app_->engine().time().time, engine::KeyCode::Escape); }

    std::unique_ptr<engine::ScopedDataRoots> roots_;
    std::unique_ptr<engine::Application> app_;
};

TEST_F(StartupScenario, AReturningPlayerReachesTheMainMenuWithThePackagedConfiguration) {
    // Must be written before Start: with the key present boot goes to the main menu, without it
    // the intro appears, as the first launch test shows.
    engine::Preferences::Instance().SetInt("FIRST_PLAY", 1);
    Start();
    ASSERT_TRUE(FramesUntil([] { return Boot::IsReadyToPlay(); }));
    EXPECT_EQ(Top(), MenuType::MENU_MAIN);
    ASSERT_TRUE(GameSettings::Levels.has_value());
    EXPECT_FALSE(GameSettings::Levels->empty());
    EXPECT_TRUE(AssetBundleMgr::Instance()->IsAssetBundleReady(1));
    EXPECT_EQ(OfflineData::GetString("BUILD_NUMBER"), "1");
}

TEST_F(StartupScenario, TheLoadingMenuRetriesOnlyAfterItsErrorPopupIsClosed) {
    engine::Preferences::Instance().SetInt("FIRST_PLAY", 1);
    const fs::path scene = roots_->Packaged() / "episode1.scene";
    const fs::path good = roots_->Persistent() / "episode1.scene.good";
    // The good copy is kept outside the packaged folder, ready to be put back once the load has
    // failed.
    fs::copy_file(scene, good);
    // The temporary stream is closed at the end of this statement, so the damaged file is complete
    // on disk before boot reads it.
    std::ofstream(scene, std::ios::trunc) << "not a bundle";
    Start();
    ASSERT_TRUE(FramesUntil([] { return TopPopup() && TopPopup()->GetMenuType() == MenuType::POPUP_NOTIFICATION; }));
    EXPECT_EQ(Top(), MenuType::MENU_LOADING);
    // While the popup is up nothing is retried, however long it stays.
    for (int i = 0; i < 120; ++i) app_->Frame();
    EXPECT_EQ(Top(), MenuType::MENU_LOADING);
    EXPECT_FALSE(AssetBundleMgr::Instance()->IsLoading());
    // The file is mended while the popup is still up, because closing the popup is what starts the
    // retry. In the other order the retry could read the damaged bundle again.
    fs::copy_file(good, scene, fs::copy_options::overwrite_existing);
    UIManager::Instance()->PopPopup(false, {});
    ASSERT_TRUE(FramesUntil([] { return Boot::IsReadyToPlay(); }))
        << "top " << int(Top()) << " popup " << (TopPopup() ? int(TopPopup()->GetMenuType()) : -1) << " transition "
        << UIManager::Instance()->isMenuInTransition << UIManager::Instance()->isPopupInTransition << " loaded "
        << Boot::Instance()->isBootLoaded;
    EXPECT_EQ(Top(), MenuType::MENU_MAIN);
    EXPECT_EQ(TopPopup(), nullptr);
}

TEST_F(StartupScenario, TheFirstLaunchShowsTheIntroAndBackLeavesItOnlyOnceTheNextMenuIsTaken) {
    Start();
    ASSERT_TRUE(FramesUntil([this] { return Intro() != nullptr; }));
    EXPECT_TRUE(OfflineData::ContainsKey("FIRST_PLAY"));
    // Back while boot is still taking the loading menu down: the intro stays until a push is taken.
    Back();
    app_->Frame();
    UIManager* ui = UIManager::Instance();
    // Guards the premise of the test: if the transition had already ended, the intro surviving
    // Back would prove nothing.
    ASSERT_TRUE(ui->IsMenuInTransition());
    EXPECT_NE(Intro(), nullptr);
    ASSERT_TRUE(FramesUntil([this] { return Intro() == nullptr; }));
    // The intro disappears before the transition ends, so the menu is read only after this second
    // wait.
    ASSERT_TRUE(FramesUntil([ui] { return !ui->IsMenuInTransition(); }));
    EXPECT_EQ(Top(), MenuType::MENU_INGAME);
}

TEST_F(StartupScenario, TouchingTheIntroBeforeItsEndDoesNothing) {
    Start();
    ASSERT_TRUE(FramesUntil([this] { return Intro() != nullptr && Boot::IsReadyToPlay(); }));
    // Also a premise: the first tap has to land before the intro has finished, and the ten frames
    // after it give a wrong exit time to show.
    ASSERT_FALSE(Intro()->isIntroFinish);
    app_->script().Tap(app_->engine().time().time, {270, 480});
    for (int i = 0; i < 10; ++i) app_->Frame();
    EXPECT_NE(Intro(), nullptr);
    // The null check matters here, because an intro that closed by itself would otherwise be
    // dereferenced. The same tap at the same point now closes it.
    ASSERT_TRUE(FramesUntil([this] { return Intro() && Intro()->isIntroFinish; }, 900));
    app_->script().Tap(app_->engine().time().time, {270, 480});
    ASSERT_TRUE(FramesUntil([this] { return Intro() == nullptr; }));
}

TEST_F(StartupScenario, AConfigurationThatArrivesAfterBootWaitsForTheMainMenu) {
    engine::Preferences::Instance().SetInt("FIRST_PLAY", 1);
    Start();
    ASSERT_TRUE(FramesUntil([] { return Boot::IsReadyToPlay(); }));
    const size_t before = GameSettings::Levels->size();
    GameConfig late;
    // The values are chosen to be visible once applied: a single level row and 7 hearts, which the
    // last two checks look for.
    late.cfgId = "late";
    late.catalogs = {"apple"};
    late.MaxHearts = 7;
    late.LevelsInfo = {{"apple", "Episode1/Level1", "", "an"}};
    // Handed straight to the response handler, since this test runs without a back end.
    Boot::Instance()->OnGameConfigResponse(late);
    EXPECT_EQ(GameSettings::Levels->size(), before) << "not applied mid-game";
    EXPECT_TRUE(Boot::Instance()->HasPendingConfig());
    // The main menu gains focus again (back from a popup): now it applies and rebuilds.
    UIManager::Instance()->PushPopUp(MenuType::POPUP_SETTINGS);
    ASSERT_TRUE(FramesUntil([] { return TopPopup() != nullptr && !UIManager::Instance()->IsMenuInTransition(); }));
    UIManager::Instance()->PopPopup(false, {});
    ASSERT_TRUE(FramesUntil([] { return !Boot::Instance()->HasPendingConfig(); }));
    EXPECT_EQ(GameSettings::Levels->size(), 1u);
    EXPECT_EQ(GameSettings::MaxHearts, 7);
}

}  // namespace
