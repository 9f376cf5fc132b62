// A new player through the real game, headless, with the wall clock pinned so that only the
// test moves it: levels 1 to 21 drawn with the prepared drawings and the hearts a new save
// has (waiting for a refill when they run out), and hearts spent by leaving levels, refused
// at 0, given back by the clock and not by a clock moved back.
#include <chrono>
#include <sstream>

#include "GameFixture.h"
#include "core/events/Channels.h"
#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIGraphics.h"
#include "levels/story/MenuLevel.h"
#include "progress/HeartHUD.h"

using namespace Marrowick;
using namespace std::chrono_literals;

namespace {

class HeartsScenario : public scenario::GameTest {
protected:
    void BeforeBoot() override {
        engine::WallClock::Set(engine::WallClock::TimePoint{std::chrono::seconds{1798027200}});
    }
    void TearDown() override {
        scenario::GameTest::TearDown();
        engine::WallClock::Reset();
    }
    // The player puts the phone away, the clock moves on, the game comes back.
    void Away(engine::WallClock::Duration d) {
        app->Pause(true);
        engine::WallClock::Advance(d);
        app->Pause(false);
        driver->WaitFor(0.2, [] { return false; });
    }
    MenuType TopPopup() {
        MenuItem* p = UIManager::Instance()->GetTopPopup();
        return p ? p->GetMenuType() : MenuType::MENU_DEFAULT;
    }
    bool WaitPopup(MenuType type) {
        return driver->WaitFor(10, [&] { return TopPopup() == type && !UIManager::Instance()->IsMenuInTransition(); });
    }
    void ClosePopup() {
        UIManager::Instance()->PopPopup(false, {});
        ASSERT_TRUE(driver->WaitFor(10, [&] { return TopPopup() == MenuType::MENU_DEFAULT && driver->Settled(); }));
    }
    // Level 1 tapped on the level select, as a player does.
    void TapLevelOne() {
        auto* menu = dynamic_cast<MenuLevel*>(UIManager::Instance()->GetCurrentMenu());
        ASSERT_TRUE(menu && !menu->Pages().empty());
        menu->Pages()[0]->Items()[0]->OnButtonPressed();
    }
    // Into level 1 from the level select, through the line to the drawing screen.
    void EnterLevelOne() {
        TapLevelOne();
        ASSERT_TRUE(driver->WaitFor(30,
                                    [&] {
                                        if (Current() == MenuType::MENU_DRAW && driver->Settled() &&
                                            !Tutorial::IsOverlayShowing() && driver->ButtonCentre("BottomBar/Back"))
                                            return true;
                                        auto* d = Dialog::Instance();
                                        if ((d && d->waitForInput) || Tutorial::IsOverlayShowing())
                                            driver->Tap({270, 430});
                                        return false;
                                    }))
            << "no drawing screen, on " << MenuTypeName(Current());
    }
    // The same, and back out.
    void EnterAndLeaveLevelOne() {
        EnterLevelOne();
        if (HasFatalFailure()) return;
        app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);
        ASSERT_TRUE(WaitMenu(MenuType::MENU_LEVEL_SELECT)) << "back from the drawing screen";
    }
};

}  // namespace

TEST_F(HeartsScenario, ANewPlayerDrawsLevelsOneToTwentyOneWaitingForHeartsWhenTheyRunOut) {
    ASSERT_EQ(save->Hearts(), GameSettings::MaxHearts) << "a new save";
    ASSERT_EQ(save->LevelsUnlock(), 0);
    std::vector<std::string> cinematics;
    LevelSpawner* spawner = LevelSpawner::Instance();
    ASSERT_TRUE(spawner && spawner->CinematicEvent);
    ListenAtRunTime<StringEventListener>(spawner, spawner->CinematicEvent, [&](const std::string& trigger) {
        cinematics.push_back(trigger + "@" + std::to_string(round->CurrentLevel() + 1));
    });
    PlayLevelsOptions play;
    play.first = 1;
    play.last = 21;
    int waits = 0;
    play.waitForHeart = [&](int level) {
        ++waits;
        EXPECT_LE(save->Hearts(), 0) << "waited at level " << level << " with hearts left";
        Away(std::chrono::seconds(GameSettings::BonusHeartTime));
    };
    std::ostringstream out;
    ASSERT_EQ(PlayLevels(*app, play, out), 0) << out.str();
    std::istringstream lines(out.str());
    int won = 0;
    for (std::string line; std::getline(lines, line);) won += line.find("\twon\t") != std::string::npos;
    EXPECT_EQ(won, 21) << out.str();
    EXPECT_EQ(save->LevelsUnlock(), 21);
    // Each start but the first costs a heart, a win gives none back; the two booster rewards
    // come on the way, the rest is waited for, one refill interval a heart.
    const int given = GameSettings::MaxHearts + GameSettings::TutorialRewarded + GameSettings::ExtraHeartsRewarded;
    EXPECT_EQ(waits, std::max(0, 20 - given));
    EXPECT_EQ(save->Hearts(), given + waits - 20);
    for (int level = 1; level <= 21; ++level)
        EXPECT_EQ(Count("level_attempts_" + std::to_string(level) + ":"), 1) << level;
    EXPECT_EQ(Count("level_attempts_-1"), 0);
    // Level 21 came through episode 2's entrance.
    EXPECT_NE(std::find(cinematics.begin(), cinematics.end(), "entrance@21"), cinematics.end())
        << "cinematics: " << ::testing::PrintToString(cinematics);
}

TEST_F(HeartsScenario, HeartsRunOutAndComeBackAsTheWallClockMovesButNotWhenItIsSetBack) {
    UIManager::Instance()->PushMenu(MenuType::MENU_LEVEL_SELECT, {}, true);
    ASSERT_TRUE(WaitMenu(MenuType::MENU_LEVEL_SELECT));
    // The first showing of the in-game menu after the start is free; every later one costs a heart.
    const int start = save->Hearts();
    EnterAndLeaveLevelOne();
    ASSERT_EQ(save->Hearts(), start);
    for (int spent = 1; spent <= start; ++spent) {
        EnterAndLeaveLevelOne();
        ASSERT_EQ(save->Hearts(), start - spent);
    }
    ASSERT_FALSE(save->CountDownTime().empty()) << "the refill runs once a heart is spent";

    // At 0 hearts a level tap and the main menu's Play open the hearts popup and start nothing.
    const int attempts = Count("level_attempts_");
    TapLevelOne();
    ASSERT_TRUE(WaitPopup(MenuType::POPUP_HEARTS));
    EXPECT_EQ(Current(), MenuType::MENU_LEVEL_SELECT);
    ClosePopup();
    UIManager::Instance()->PushMenu(MenuType::MENU_MAIN, {}, true);
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
    ASSERT_TRUE(driver->TapButton("Play"));
    ASSERT_TRUE(WaitPopup(MenuType::POPUP_HEARTS));
    EXPECT_EQ(Current(), MenuType::MENU_MAIN);
    EXPECT_EQ(Count("level_attempts_"), attempts);

    // The clock set back ten minutes, then on to one second short of the refill: nothing. The
    // popup's heart row refreshes as the game comes back.
    Away(-10min);
    EXPECT_EQ(save->Hearts(), 0);
    Away(10min + std::chrono::seconds(GameSettings::BonusHeartTime) - 1s);
    EXPECT_EQ(save->Hearts(), 0);
    Away(1s);
    EXPECT_EQ(save->Hearts(), 1) << "one refill interval gives one heart";
    Away(-10min);
    EXPECT_EQ(save->Hearts(), 1) << "setting the clock back gives nothing extra";
    Away(10min);
    ClosePopup();

    // The heart buys one more level.
    ASSERT_TRUE(driver->TapButton("Play"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_INGAME, 20)) << "on " << MenuTypeName(Current());
    EXPECT_EQ(save->Hearts(), 0);
    EXPECT_EQ(Count("level_attempts_"), attempts + 1);
}

TEST_F(HeartsScenario, AHeartSpentEnteringALevelStaysSpentWhenTheGameIsKilledThere) {
    UIManager::Instance()->PushMenu(MenuType::MENU_LEVEL_SELECT, {}, true);
    ASSERT_TRUE(WaitMenu(MenuType::MENU_LEVEL_SELECT));
    const int start = save->Hearts();
    EnterAndLeaveLevelOne();  // the first showing after the start is free
    EnterLevelOne();
    ASSERT_EQ(save->Hearts(), start - 1);
    const std::string countDown = save->CountDownTime();
    ASSERT_FALSE(countDown.empty());
    Restart();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(save->Hearts(), start - 1) << "the restart gave the heart back";
    EXPECT_EQ(save->CountDownTime(), countDown) << "the refill goes on from the spend";
}

TEST_F(HeartsScenario, TheHeaderCounterFollowsTheCountAndCountsDownToTheNextHeart) {
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
    engine::Transform* hearts = UIManager::Instance()->GetCurrentMenu()->transform()->Find("Header/Hearts");
    HeartHUD* hud = hearts ? hearts->gameObject()->GetComponent<HeartHUD>() : nullptr;
    ASSERT_TRUE(hud && hud->HeartInfo && hud->DescriptionGroup && hud->Description);
    const auto shows = [&](int count) {
        driver->WaitFor(0.1, [] { return false; });
        return hud->HeartInfo->GetText() == HeartHUD::GetHeartInfoText(count);
    };
    save->LocalData().Hearts = 5;
    save->LocalData().CountDownTime = "";
    hud->Refresh();
    ASSERT_TRUE(shows(5)) << hud->HeartInfo->GetText();
    EXPECT_EQ(hud->HeartInfo->GetText(), "<color=#000000>5</color>/" + std::to_string(GameSettings::HeartCap()));
    EXPECT_FALSE(hud->DescriptionGroup->activeSelf()) << "no refill running";

    // A heart spent: the count drops and the countdown to the next heart shows and runs.
    save->AddHearts(-1);
    EXPECT_TRUE(shows(4)) << hud->HeartInfo->GetText();
    EXPECT_TRUE(hud->DescriptionGroup->activeSelf());
    EXPECT_EQ(hud->Description->GetText(), "Next heart in 5:00");
    driver->WaitFor(2.5, [] { return false; });
    EXPECT_NE(hud->Description->GetText().find("4:5"), std::string::npos)
        << "the countdown ticks: " << hud->Description->GetText();

    // Away for one refill interval: the heart is back when the game returns; none runs at the cap.
    Away(std::chrono::seconds(GameSettings::BonusHeartTime));
    EXPECT_TRUE(shows(5)) << hud->HeartInfo->GetText();
    save->AddHearts(GameSettings::HeartCap());
    EXPECT_TRUE(shows(5 + GameSettings::HeartCap()));
    EXPECT_EQ(hud->HeartInfo->GetText().rfind("<color=#1FB315>", 0), 0u) << "green above the cap";
    EXPECT_FALSE(hud->DescriptionGroup->activeSelf());
    save->AddHearts(-(5 + GameSettings::HeartCap()));
    EXPECT_TRUE(shows(0));
    EXPECT_EQ(hud->HeartInfo->GetText().rfind("<color=#FF7A7A>", 0), 0u) << "red at 0";
}
