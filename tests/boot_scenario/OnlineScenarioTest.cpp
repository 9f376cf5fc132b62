// The real game against a loopback back end: the loading menu's retries of a failing episode
// download, and a configuration that comes only after boot (the app came back after the back
// end had been down), while the player is at the main menu or in a level.
#include "OnlineGameFixture.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "levels/AutoColoringItem.h"

using namespace onlinegame;
using namespace Marrowick;

namespace {

TEST_F(OnlineGame, TheLoadingMenuTriesAgainOnceEachTimeItsErrorPopupIsClosed) {
    // A player in episode 4, whose bundles the back end cannot deliver for now.
    engine::Preferences::Instance().SetString("SAVE_GAME_DATA", R"({"Hearts":5,"LevelsUnlocked":60})");
    served.bundleConfig.assetsNames = {"episode4"};
    served.bundleConfig.bundleInfos = {
        {server.Url("bundles/episode4.level"), server.Url("bundles/episode4.scene"), "", 3}};
    SetServed(served);
    bundlesOk = false;
    Start();

    // Frames (and the request counts each one saw) until `done` or `frames` pass.
    int frame = 0;
    std::vector<int> attemptFrames;  // the frame at which each direct level download arrived
    auto run = [&](int frames, const std::function<bool()>& done) {
        for (int i = 0; i < frames && !done(); ++i) {
            driver->Frame();
            ++frame;
            while (static_cast<int>(attemptFrames.size()) < levelBundleRequests) attemptFrames.push_back(frame);
        }
        return done();
    };
    auto errorShown = [&] {
        return TopPopup() == MenuType::POPUP_NOTIFICATION && !UIManager::Instance()->IsMenuInTransition();
    };

    ASSERT_TRUE(run(1800, errorShown)) << "no error popup";
    EXPECT_EQ(Current(), MenuType::MENU_LOADING);
    // One attempt: the direct download, then once through the proxy.
    EXPECT_EQ(levelBundleRequests, 1);
    EXPECT_EQ(proxyRequests, 1);

    for (int closeNo = 1; closeNo <= 2; ++closeNo) {
        // Nothing is tried while the popup is up, however long (6 s: longer than any wait of the loader).
        run(360, [] { return false; });
        EXPECT_EQ(levelBundleRequests, closeNo) << "retried behind the popup";
        EXPECT_EQ(proxyRequests, closeNo);
        if (closeNo == 2) bundlesOk = true;
        ASSERT_TRUE(driver->TapPopupButton(MenuType::POPUP_NOTIFICATION, "Panel/OK"));
        const int closedAt = frame;
        if (closeNo == 1) {
            ASSERT_TRUE(run(600, errorShown)) << "no error popup after the second attempt";
            EXPECT_EQ(proxyRequests, 2);
        } else {
            ASSERT_TRUE(run(1800, [] { return Boot::IsReadyToPlay(); })) << "boot did not end";
        }
        // Exactly one more attempt, and it came right after the close, not after some delay.
        ASSERT_EQ(static_cast<int>(attemptFrames.size()), closeNo + 1);
        EXPECT_LE(attemptFrames.back() - closedAt, 30) << "the retry came late";
    }
    EXPECT_EQ(Current(), MenuType::MENU_MAIN);
    EXPECT_EQ(sceneBundleRequests, 1) << "the scene bundle is asked for only once the level bundle came";
    EXPECT_EQ(proxyRequests, 2);
    EXPECT_EQ(round->CurrentLevel(), 60);
}

// A configuration that comes after boot changes (or keeps) the first level's row: the level
// Play opens is the one the applied table names, its template and its item together.
TEST_F(OnlineGame, ALateConfigurationRebuildsTheHeldLevelOnlyWhenItsRowChanged) {
    struct Case {
        const char* name;
        LevelInfoParams row1;
        const char* placed;  // the item the opened level's template places
        bool sameInstance;
    };
    const Case cases[] = {
        {"row changed", {"house", "Level_02", "", "a"}, "house", false},
        {"row kept", {"apple", "Level_01", "", "an"}, "apple", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        answerConfig = false;  // down at boot: the packaged table
        Start();
        ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
        ASSERT_TRUE(driver->WaitFor(10, [this] { return HeldLevel() && !LevelSpawner::Instance()->IsLoading(); }));
        engine::GameObject* before = HeldLevel();
        ASSERT_EQ(PlacedItem(before), "apple");

        GameConfig late = served;
        late.cfgId = "late";
        late.MaxHearts = 6;
        late.LevelsInfo[0] = c.row1;
        SetServed(late);
        answerConfig = true;
        LeaveAndComeBack();
        ASSERT_TRUE(
            driver->WaitFor(10, [] { return Boot::Instance()->HasPendingConfig() || GameSettings::MaxHearts == 6; }));
        // The main menu gains focus again (back from a popup): the configuration is in by then.
        UIManager::Instance()->PushPopUp(MenuType::POPUP_SETTINGS);
        ASSERT_TRUE(driver->WaitFor(10, [this] {
            return TopPopup() == MenuType::POPUP_SETTINGS && !UIManager::Instance()->IsMenuInTransition();
        }));
        UIManager::Instance()->PopPopup(false, {});
        ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
        ASSERT_TRUE(driver->WaitFor(10, [] { return !Boot::Instance()->HasPendingConfig(); }));
        ASSERT_EQ(GameSettings::MaxHearts, 6);
        ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN)) << "the screens were not rebuilt";

        ASSERT_TRUE(driver->TapButton("Play"));
        ASSERT_TRUE(driver->WaitFor(10, [this] { return Current() == MenuType::MENU_INGAME && Settled(); }));
        engine::GameObject* opened = HeldLevel();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(round->CurrentLevel(), 0);
        EXPECT_EQ(round->GetExactCurrentItemName(), c.row1.ItemName);
        EXPECT_EQ(opened->name(), c.row1.Prefab);
        EXPECT_EQ(PlacedItem(opened), c.placed);
        EXPECT_EQ(opened == before, c.sameInstance);
    }
}

// The configuration comes while the player is in a level; pause -> Levels then passes the main
// menu on its way to the level select under the fade: the fade clears and the level select
// answers. The configuration is applied at the main menu afterwards, with its level.
TEST_F(OnlineGame, ALateConfigurationDuringPauseToLevelsLeavesNoDarkScreen) {
    answerConfig = false;
    Start();
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
    ASSERT_TRUE(PlayToDrawingScreen()) << "no drawing screen";

    GameConfig late = served;
    late.cfgId = "late";
    late.LevelsInfo[0] = {"house", "Level_02", "", "a"};
    SetServed(late);
    answerConfig = true;
    LeaveAndComeBack();
    ASSERT_TRUE(driver->WaitFor(10, [] { return Boot::Instance()->HasPendingConfig(); }));
    EXPECT_EQ((*GameSettings::Levels)[0].ItemName, "apple") << "not applied in the middle of a level";

    // The header's pause button, then the pause popup's Levels.
    auto* pause = engine::GameObject::Find("HUDCanvas/InGameHUD/Pause");
    ASSERT_TRUE(pause && pause->activeInHierarchy());
    engine::Vector3 c[4];
    static_cast<engine::RectTransform*>(pause->transform())->GetWorldCorners(c);
    driver->Tap({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    ASSERT_TRUE(driver->WaitFor(3, [this] {
        return TopPopup() == MenuType::POPUP_PAUSE && !UIManager::Instance()->IsMenuInTransition();
    })) << "no pause popup";
    ASSERT_TRUE(driver->TapPopupButton(MenuType::POPUP_PAUSE, "Panel/Levels"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_LEVEL_SELECT, 10))
        << "stuck: top " << MenuTypeName(Current()) << ", fade clear " << FadeClear();

    // Home: the main menu applies the configuration, and Play opens the new first level.
    ASSERT_TRUE(driver->WaitFor(10,
                                [this] {
                                    if (!Boot::Instance()->HasPendingConfig() && Current() == MenuType::MENU_MAIN &&
                                        Settled())
                                        return true;
                                    if (Current() == MenuType::MENU_LEVEL_SELECT && Settled()) {
                                        app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);
                                        driver->Frame();
                                    }
                                    return false;
                                }))
        << "top " << MenuTypeName(Current());
    ASSERT_TRUE(driver->WaitFor(10, [] { return !LevelSpawner::Instance()->IsLoading(); }));
    EXPECT_EQ((*GameSettings::Levels)[0].ItemName, "house");
    EXPECT_EQ(PlacedItem(HeldLevel()), "house");
    EXPECT_TRUE(FadeClear());
}

}  // namespace
