// A reward earned by a win (the tutorial's hearts, a colour goal) is announced once the result
// screen is up: never over the win sequence, where the popup could not be tapped, nor over the
// cinematic that follows the win.
#include <sstream>

#include "GameFixture.h"
#include "engine/core/DataAsset.h"
#include "levels/InGameMenus.h"
#include "levels/PlayLevels.h"
#include "progress/ShopData.h"

using namespace Marrowick;

namespace {

class RewardAnnouncementTest : public scenario::GameTest {};

TEST_F(RewardAnnouncementTest, ARewardEarnedByAWinOpensOverTheResultScreen) {
    auto* shop = app->engine().assets().Get<ShopData>("ShopData");
    ASSERT_NE(shop, nullptr);
    struct Case {
        int level;
        const char* what;
    };
    // Level 4 ends the tutorial (hearts); level 40 has a cinematic and reaches a colour goal.
    for (const Case& c : {Case{4, "the tutorial's hearts"}, Case{40, "a colour goal before a cinematic"}}) {
        SCOPED_TRACE(c.what);
        save->LocalData().LevelsUnlocked = c.level - 1;
        save->SaveLocal();
        int heartsAtFirstOpen = -1;
        int heartsWhileDrawing = -1;       // once the heart for the level is spent
        std::vector<MenuType> openedOver;  // the current menu whenever the unlock popup opened
        bool wasOpen = false;
        PlayLevelsOptions play;
        play.first = play.last = c.level;
        play.hearts = 10;
        play.onStage = [&](int, const char* stage) {
            if (std::string(stage) == "draw") heartsWhileDrawing = save->Hearts();
        };
        play.onFrame = [&](int) {
            UIManager* ui = UIManager::Instance();
            const bool open = ui && ui->HasPopup(MenuType::POPUP_UNLOCKED);
            if (open && !wasOpen) {
                openedOver.push_back(Current());
                if (heartsAtFirstOpen < 0) heartsAtFirstOpen = save->Hearts();
            }
            wasOpen = open;
        };
        std::ostringstream out;
        ASSERT_EQ(PlayLevels(*app, play, out), 0) << out.str();
        ASSERT_FALSE(openedOver.empty()) << "nothing was announced";
        for (MenuType over : openedOver) EXPECT_EQ(MenuTypeName(over), MenuTypeName(MenuType::MENU_RESULT));
        EXPECT_TRUE(shop->announcements.empty()) << "every announcement collected";
        if (c.level == GameSettings::FinishTutorialLevel) {
            EXPECT_EQ(heartsAtFirstOpen, heartsWhileDrawing + GameSettings::TutorialRewarded) << "paid with the win";
            EXPECT_EQ(save->Hearts(), heartsAtFirstOpen) << "Collect pays nothing more";
        }
        ASSERT_TRUE(driver->TapButton("Row/Home"));
        ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
    }
}

TEST_F(RewardAnnouncementTest, MilestoneHeartsSurviveAGameKilledBeforeCollect) {
    for (const int level : {GameSettings::FinishTutorialLevel, GameSettings::ExtraHeartsLevel}) {
        SCOPED_TRACE(level);
        const int reward = level == GameSettings::FinishTutorialLevel ? GameSettings::TutorialRewarded
                                                                      : GameSettings::ExtraHeartsRewarded;
        save->LocalData().LevelsUnlocked = level - 1;
        save->LocalData().Hearts = 3;
        save->SaveLocal();
        round->SetLevel(level - 1);
        LevelSpawner::Instance()->LoadLevel(level);
        PlayToDrawingScreen(false);
        const int drawing = save->Hearts();
        const double end = driver->Draw(scenario::PreparedDrawing(RoundInfo::ItemKey(round->GetExactCurrentItemName())));
        ASSERT_TRUE(driver->WaitFor(end - driver->Now() + 8, [] { return GameHandler::Instance()->HasWon(); }));
        // The announcement is up over the result screen and nobody collects it.
        ASSERT_TRUE(driver->WaitFor(30,
                                    [&] {
                                        UIManager* ui = UIManager::Instance();
                                        return Current() == MenuType::MENU_RESULT && ui &&
                                               ui->HasPopup(MenuType::POPUP_UNLOCKED);
                                    }))
            << "on " << MenuTypeName(Current());
        Restart();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(save->LevelsUnlock(), level);
        EXPECT_EQ(save->Hearts(), drawing + reward) << "the milestone's hearts were lost with the popup";
    }
}

}  // namespace
