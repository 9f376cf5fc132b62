// Episode 1's cinematic levels played through the whole game from the main menu: the prepared
// drawing wins, the cinematic plays in the village on the cinematic camera, and the result
// screen follows once, whether the player watches it, taps skip or presses back, and comes in
// under the fade, never see-through over the cinematic's scene.
#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "levels/InGameMenus.h"
#include "levels/story/CinematicController.h"
#include "levels/story/MenuCinematic.h"
#include "ui/Transition.h"

using namespace Marrowick;

namespace {

enum class Ending { Watched, SkipButton, BackKey };

struct CinematicCase {
    int level;
    const char* trigger;
    Ending ending;
};

class EpisodeOneCinematics : public scenario::GameTest {
protected:
    // The result screen settled, an unlock announced on the way (a colour, a heart milestone, a
    // story goal) collected as a player would.
    bool SettleOnResult(double seconds) { return WaitMenu(MenuType::MENU_RESULT, seconds); }

    // Frames until the result screen is the current menu. Counts those in which the result screen
    // is seen half shown (see-through or off its place) over the cinematic's live scene, that is
    // not under a fade that covers the whole screen.
    int FramesHalfShownUntilResult(double seconds) {
        MenuItem* result = UIManager::Instance()->GetMenuItem(MenuType::MENU_RESULT);
        int seen = 0;
        for (const double until = driver->Now() + seconds; driver->Now() < until && Current() != MenuType::MENU_RESULT;) {
            driver->Frame();
            if (!result || !result->gameObject()->activeInHierarchy()) continue;
            const auto* group = result->gameObject()->GetComponent<engine::CanvasGroup>();
            const auto* rect = dynamic_cast<engine::RectTransform*>(result->transform());
            const float alpha = group ? group->alpha : 1;
            const bool half = (alpha > 0 && alpha < 0.999f) || (rect && std::abs(rect->anchoredPosition().y) > 0.5f);
            const Transition* fade = Transition::Instance();
            const bool covered = fade && fade->Screen && fade->Screen->color.a >= 0.999f;
            seen += half && !covered;
        }
        return seen;
    }
};

TEST_F(EpisodeOneCinematics, EachPlaysAfterItsWinAndEndsOnTheResultScreenOnceWatchedOrSkipped) {
    const CinematicCase cases[] = {
        {13, "alarm_ring", Ending::Watched},
        {18, "rainbow_shine", Ending::SkipButton},
        {19, "balloon_float", Ending::BackKey},
        {13, "alarm_ring", Ending::BackKey},  // a level played again plays its cinematic again
    };
    for (const CinematicCase& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + " at level " + std::to_string(c.level));
        save->LocalData().Hearts = 10;
        round->SetLevel(c.level - 1);
        LevelSpawner::Instance()->LoadLevel(c.level);
        ASSERT_EQ(round->GetCurrentCinematicValue(), c.trigger);
        PlayToDrawingScreen(false);

        const int stories = save->LocalData().WatchStoryCount;
        const int results = Count("reach_result_screen");
        const int skips = Count("press_skip_cinematic:" + std::string(c.trigger));
        const double end = driver->Draw(scenario::PreparedDrawing(RoundInfo::ItemKey(round->GetExactCurrentItemName())));
        ASSERT_TRUE(driver->WaitFor(end - driver->Now() + 8, [] { return GameHandler::Instance()->HasWon(); }));

        // The win animation, then the cinematic menu over the village's camera.
        auto* menu = dynamic_cast<MenuCinematic*>(UIManager::Instance()->GetMenuItem(MenuType::MENU_CINEMATIC));
        ASSERT_TRUE(menu && menu->SkipButton);
        ASSERT_TRUE(driver->WaitFor(15, [&] { return menu->gameObject()->activeInHierarchy(); })) << "no cinematic";
        const double shown = driver->Now();
        ASSERT_TRUE(driver->WaitFor(2, [&] { return Current() == MenuType::MENU_CINEMATIC; }));
        CinematicController* controller = CinematicController::Instance();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(controller->animator && controller->cinematicCamera);
        driver->WaitFor(shown + 0.5 - driver->Now(), [] { return false; });
        EXPECT_FALSE(menu->SkipButton->activeSelf()) << "no skip button at first";
        EXPECT_TRUE(controller->cinematicCamera->activeSelf());
        EXPECT_EQ(controller->animator->GetCurrentStateName(), c.trigger);

        if (c.ending == Ending::SkipButton) {
            driver->WaitFor(shown + 2.8 - driver->Now(), [] { return false; });
            EXPECT_EQ(Current(), MenuType::MENU_CINEMATIC);
            EXPECT_FALSE(menu->SkipButton->activeSelf()) << "the skip button waits 3 s";
            ASSERT_TRUE(driver->WaitFor(0.5, [&] { return menu->SkipButton->activeSelf(); }));
            engine::Vector3 corners[4];
            static_cast<engine::RectTransform*>(menu->SkipButton->transform())->GetWorldCorners(corners);
            driver->Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        } else if (c.ending == Ending::BackKey) {
            // The back key is ignored while the fade into the cinematic lifts.
            ASSERT_TRUE(driver->WaitFor(2, [] { return Transition::Instance()->IsScreenClear(); }));
            app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);
        }
        EXPECT_EQ(FramesHalfShownUntilResult(15), 0) << "the result screen came in see-through over the cinematic";
        ASSERT_TRUE(driver->WaitFor(15, [&] { return Current() == MenuType::MENU_RESULT; })) << "no result screen";
        if (c.ending == Ending::Watched) EXPECT_GT(driver->Now() - shown, 5.0) << "the cinematic played out";
        else EXPECT_LT(driver->Now() - shown, 4.5) << "the skip ended it early";
        ASSERT_TRUE(SettleOnResult(15));
        EXPECT_FALSE(controller->cinematicCamera->activeSelf()) << "the main camera is back";

        // Past where the cinematic would have ended by itself: still one result screen.
        driver->WaitFor(8, [] { return false; });
        ASSERT_TRUE(SettleOnResult(10));
        EXPECT_EQ(Count("reach_result_screen"), results + 1);
        EXPECT_EQ(save->LocalData().WatchStoryCount, stories + (c.ending == Ending::Watched ? 1 : 0));
        EXPECT_EQ(Count("press_skip_cinematic:" + std::string(c.trigger)), skips + (c.ending == Ending::Watched ? 0 : 1));
        ASSERT_TRUE(driver->TapButton("Row/Home"));
        ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
    }
}

}  // namespace
