// A won level seen again from the level select: its replay popup, then Play or Draw again,
// through the whole game with touches.
#include <filesystem>

#include "GameFixture.h"
#include "drawing/DrawingModule.h"
#include "drawing/LineRenderersPool.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/Renderers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "levels/InGameMenus.h"
#include "levels/story/MenuLevel.h"
#include "levels/story/PopupReplay.h"
#include "progress/ShopData.h"

using namespace Marrowick;
namespace fs = std::filesystem;

namespace {

// Wins level 1 in a known colour, opens its replay from the level select and checks the strokes,
// the picture and what stays behind once the popup closes. The tests share one path: win and go
// home, open the replay, then close it, press Play or draw again. Two measures run through them:
// the number of active lines in the shared pool, and the pixels of the captured screen. The pool
// serves the player's board and the replay alike, so leftover replay lines would show up on the
// next attempt.
constexpr int kInkBlue = 1;  // a plain colour every player has

// Each active line adds 1 and an inactive one 0. Without a pool the count is 0, the same as an
// empty board.
int ActiveLines() {
    int n = 0;
    if (auto* pool = LineRenderersPool::Instance())
        for (auto* l : pool->Pools()) n += l->gameObject()->activeInHierarchy();
    return n;
}

class ReplayFlowTest : public scenario::GameTest {
protected:
    // Level 1 won in Ink Blue, then home: the main menu with level 2 next.
    void WinLevelOne() {
        // Set before the drawing starts, because the strokes are saved with the colour they are
        // drawn in and the replay is later searched for exactly this one.
        save->SetColor(kInkBlue);
        PlayToDrawingScreen();
        const double end = driver->Draw(scenario::PreparedDrawing("apple"));
        // Each check also collects an announcement if one is up, so that the result screen can
        // come to rest before Home is tapped.
        ASSERT_TRUE(driver->WaitFor(end - driver->Now() + 40, [&] {
            driver->CollectAnnouncement();
            return Current() == MenuType::MENU_RESULT && driver->Settled();
        })) << "level 1 not won";
        ASSERT_TRUE(driver->TapButton("Row/Home"));
        ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
        ASSERT_EQ(round->CurrentLevel(), 1);
    }
    // Taps the middle of the object: a rectangle at x 100 with width 40 is tapped at 120. A failed
    // check leaves only this helper, so callers have to notice for themselves that nothing was
    // tapped.
    void TapObject(engine::Transform* t) {
        auto* rt = dynamic_cast<engine::RectTransform*>(t);
        ASSERT_NE(rt, nullptr);
        const engine::Rect r = rt->WorldRect();
        driver->Tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    // Gives null when there is no manager, no popup or a popup of another type, so it also serves
    // as the test for whether the replay is open.
    PopupReplay* Popup() const {
        UIManager* ui = UIManager::Instance();
        return ui ? dynamic_cast<PopupReplay*>(ui->GetTopPopup()) : nullptr;
    }
    // From the main menu: the level select, then the tap on level 1's button.
    PopupReplay* OpenReplayOfLevelOne() {
        EXPECT_TRUE(driver->TapButton("Levels"));
        EXPECT_TRUE(WaitMenu(MenuType::MENU_LEVEL_SELECT));
        auto* select = dynamic_cast<MenuLevel*>(UIManager::Instance()->GetCurrentMenu());
        if (!select || select->Pages().empty()) return nullptr;
        TapObject(select->Pages()[0]->Items()[0]->transform());
        // Waits until the popup has also finished moving in. The outcome is not tested here,
        // because callers check the pointer returned below.
        driver->WaitFor(3, [&] { return Popup() && !UIManager::Instance()->IsMenuInTransition(); });
        return Popup();
    }
    // Pixels of the popup's picture as it is on screen.
    struct Picture {
        int total = 0, ink = 0, background = 0;
    };
    // Captures the whole screen and counts within the popup's picture only. A pixel close to both
    // colours is counted in both, so the two counts need not add up to the total. Without a
    // rectangle to measure, the counts stay 0.
    Picture ReadPicture(PopupReplay* popup, engine::Color ink) {
        Picture p;
        auto* frame = dynamic_cast<engine::RectTransform*>(popup->renderImage->transform());
        if (!frame) return p;
        const engine::Rect r = frame->WorldRect();
        const engine::Bitmap screen = app->device()->CaptureScreen();
        const engine::Color32 want = engine::Color32::From(ink);
        // Takes a pixel just inside the corner as the background colour, which relies on no stroke
        // passing there.
        engine::Color32 first = screen.GetPixel(static_cast<int>(r.x) + 4, static_cast<int>(r.y) + 4);
        // Allows for smoothed edges: each channel may differ by up to 39. Against 100, a value of
        // 139 is close and 140 is not.
        auto near = [](engine::Color32 a, engine::Color32 b) {
            return std::abs(int(a.r) - int(b.r)) < 40 && std::abs(int(a.g) - int(b.g)) < 40 &&
                   std::abs(int(a.b) - int(b.b)) < 40;
        };
        // Leaves out two pixels at each edge, so that the frame's border is not counted. A picture
        // from 10 to 110 is read from 12 to 107.
        for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.yMax()) - 2; ++y)
            for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.xMax()) - 2; ++x) {
                const engine::Color32 c = screen.GetPixel(x, y);
                ++p.total;
                p.ink += near(c, want);
                p.background += near(c, first);
            }
        return p;
    }
};

}  // namespace

TEST_F(ReplayFlowTest, TheReplayDrawsTheSavedStrokesInTheirColourAndPlayThenGoesOnWithTheNextLevel) {
    WinLevelOne();
    auto* shop = app->engine().assets().Get<ShopData>("ShopData");
    const ColorItem* blue = shop ? shop->GetColorItemFromColorID(kInkBlue) : nullptr;
    ASSERT_NE(blue, nullptr);
    // Read after level 1 has been won, so the one heart missing at the end was spent on level 2.
    const int hearts = save->Hearts();

    PopupReplay* popup = OpenReplayOfLevelOne();
    ASSERT_NE(popup, nullptr) << "level 1 was won: its replay opens";
    ASSERT_TRUE(popup->pointsInfo.has_value());
    // The number of saved strokes, one entry each, despite the variable's name. A replayed stroke
    // takes one line from the pool, so the two counts can be compared.
    const size_t points = scenario::PreparedDrawing("apple").data.size();
    // Stroke by stroke, a point a frame: part of it shows early, all of it later.
    driver->WaitFor(0.3, [] { return false; });
    const int early = ActiveLines();
    EXPECT_GE(early, 1) << "the replay has begun";
    // A fixed wait and not one that stops at the right number, so strokes drawn beyond the saved
    // ones would be counted as well.
    driver->WaitFor(15, [] { return false; });
    EXPECT_EQ(static_cast<size_t>(ActiveLines()), points) << "every saved stroke drawn again";
    EXPECT_LE(early, ActiveLines());
    // A finger on the dimmed screen around the popup adds nothing to the replay.
    const double stroke = app->script().Stroke(driver->Now() + 0.02, {{30, 120}, {60, 140}, {90, 160}}, 1.0 / 60);
    driver->WaitFor(stroke - driver->Now() + 0.1, [] { return false; });
    EXPECT_EQ(static_cast<size_t>(ActiveLines()), points) << "a touch on the popup became a stroke";
    // Read once the replay is complete, since the amount of ink grows while it runs.
    const Picture shown = ReadPicture(popup, blue->color);
    EXPECT_GT(shown.ink, 150) << "the popup's picture shows the strokes in the colour they were drawn in";
    EXPECT_LT(shown.background, shown.total) << "the picture is not one flat colour";
    // Together with the check above, this puts the background between half and the whole. Of 10000
    // pixels, 5001 to 9999 may be background.
    EXPECT_GT(shown.background, shown.total / 2) << "mostly background around a line drawing";
    app->SaveScreenshot((fs::path(MW_BINARY_DIR) / "screenshots" / "replay_popup_strokes.png").string());

    // Closed: the strokes and the cameras go with it; the level select and the main menu, then Play.
    std::vector<engine::GameObject*> cameras;
    for (const char* name : {"ReplayCamera", "ResultCamera"}) {
        cameras.push_back(engine::GameObject::Find(name));
        ASSERT_NE(cameras.back(), nullptr) << name << " is on while the popup shows";
    }
    app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);
    ASSERT_TRUE(WaitMenu(MenuType::MENU_LEVEL_SELECT));
    EXPECT_EQ(ActiveLines(), 0) << "closing the popup erases the replayed strokes";
    for (engine::GameObject* camera : cameras)
        EXPECT_FALSE(camera->activeSelf()) << camera->name() << " still renders after the popup has gone";
    app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
    EXPECT_EQ(round->CurrentLevel(), 1) << "looking at a replay does not change the level to play";
    ASSERT_TRUE(driver->TapButton("Play"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_INGAME));
    EXPECT_EQ(round->CurrentLevel(), 1);
    EXPECT_TRUE(LevelSpawner::Instance()->HasLevel(2)) << "Play goes on with level 2";
    // Opening the replay must not count as an attempt, so the number stays at the one from the
    // win.
    EXPECT_EQ(Count("level_attempts_1:"), 1) << "level 1 was attempted once, when it was won";
    EXPECT_EQ(save->Hearts(), hearts - 1);
    EXPECT_EQ(ActiveLines(), 0) << "nothing of the replay on the new level's board";
}

TEST_F(ReplayFlowTest, ClosingTheReplayWhileItDrawsStopsItAndLeavesNothingOnTheBoard) {
    WinLevelOne();
    PopupReplay* popup = OpenReplayOfLevelOne();
    ASSERT_NE(popup, nullptr);
    // Short enough that the replay is still under way, which the next checks confirm; closing a
    // finished replay would prove nothing here.
    driver->WaitFor(0.3, [] { return false; });
    ASSERT_GE(ActiveLines(), 1);
    auto* drawing = engine::GameObject::Find("DrawingStage/Drawing");
    ASSERT_NE(drawing, nullptr);
    auto* module = drawing->GetComponent<DrawingModule>();
    ASSERT_TRUE(module->IsReplaying()) << "closed halfway through";
    ASSERT_TRUE(driver->TapPopupButton(MenuType::POPUP_REPLAY, "Panel/Close"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_LEVEL_SELECT));
    EXPECT_FALSE(module->IsReplaying());
    // Gives a stroke that is still being drawn time to show up. Checking straight after the close
    // could miss it.
    driver->WaitFor(2, [] { return false; });
    EXPECT_EQ(ActiveLines(), 0) << "no stroke goes on being drawn after the popup has gone";
    EXPECT_FALSE(drawing->activeSelf()) << "the drawing module records nothing outside the drawing screen";
}

TEST_F(ReplayFlowTest, DrawingLevelOneAgainHidesItsAppleUntilTheWinAndShowsNoTutorial) {
    WinLevelOne();
    PopupReplay* popup = OpenReplayOfLevelOne();
    ASSERT_NE(popup, nullptr);
    // Read after the first win, so the difference below is the price of this attempt alone.
    const int hearts = save->Hearts();
    ASSERT_TRUE(driver->TapPopupButton(MenuType::POPUP_REPLAY, "Panel/Redraw"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_INGAME));
    // Index 0 is level 1: drawing again moves the round back from the next level to the one
    // replayed.
    EXPECT_EQ(round->CurrentLevel(), 0);
    EXPECT_EQ(save->Hearts(), hearts - 1) << "drawing again costs a heart";
    EXPECT_EQ(ActiveLines(), 0) << "the replayed strokes are not on the new attempt's board";

    // While the character asks for the apple, the scene has none.
    auto* placed = engine::GameObject::Find("LevelSpawner/Level_01/PlacedItem");
    ASSERT_NE(placed, nullptr);
    // The same renderer is followed through both attempts below. It stays in the scene, and only
    // its enabled state tells whether the apple can be seen.
    auto* apple = placed->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(apple, nullptr);
    Dialog* dialog = Dialog::Instance();
    ASSERT_TRUE(driver->WaitFor(15, [&] { return dialog->waitForInput; }));
    EXPECT_FALSE(apple->enabled()) << "the apple is in the scene while the character asks for it";
    driver->Tap({270, 430});

    // The drawing screen without the tutorial: the first stroke is a stroke.
    ASSERT_TRUE(WaitMenu(MenuType::MENU_DRAW));
    // Gives an overlay time to appear, so that its absence means something.
    driver->WaitFor(0.5, [] { return false; });
    EXPECT_FALSE(Tutorial::IsOverlayShowing()) << "the tutorial was already done in this session";
    const double end = app->script().Stroke(driver->Now() + 0.02, {{200, 600}, {300, 620}, {400, 640}}, 1.0 / 60);
    driver->WaitFor(end - driver->Now() + 0.2, [] { return false; });
    EXPECT_EQ(ActiveLines(), 1) << "the first stroke was swallowed";
    EXPECT_FALSE(apple->enabled());

    // Won again: the apple is back, in its colour.
    ASSERT_TRUE(driver->TapButton("BottomBar/EraseGroup/Erase"));
    const double drawn = driver->Draw(scenario::PreparedDrawing("apple"));
    ASSERT_TRUE(driver->WaitFor(drawn - driver->Now() + 15, [] { return GameHandler::Instance()->HasWon(); }));
    // A short pause after the win, so that the scene can show the apple again before it is
    // checked.
    driver->WaitFor(0.2, [] { return false; });
    EXPECT_TRUE(apple->enabled()) << "the won apple shows in the scene";

    // Replay on the result screen: the same level instance, asked for again, without its apple.
    ASSERT_TRUE(WaitMenu(MenuType::MENU_RESULT, 30));
    ASSERT_TRUE(driver->TapButton("Row/Replay"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_INGAME));
    // Waiting for the character to finish puts this check at the same point as in the first
    // attempt, with the apple asked for but not drawn yet.
    ASSERT_TRUE(driver->WaitFor(15, [&] { return dialog->waitForInput; }));
    EXPECT_FALSE(apple->enabled()) << "the apple is in the scene while the character asks for it again";
    EXPECT_EQ(ActiveLines(), 0) << "the result screen's other drawing is not on the new attempt's board";
}
