// Levels played through the whole game from the main menu, headless, with touches.
#include <filesystem>

#include "GameFixture.h"
#include "core/OfflineData.h"
#include "drawing/DrawingData.h"
#include "drawing/DrawingModule.h"
#include "drawing/LineRenderersPool.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Renderers.h"
#include "engine/ui/UIGraphics.h"
#include "levels/InGameMenus.h"
#include "levels/ResultMenu.h"
#include "progress/ShopData.h"
#include "ui/widgets/Ticker.h"

using namespace Marrowick;
namespace fs = std::filesystem;

namespace {
MenuDraw* DrawScreen() { return dynamic_cast<MenuDraw*>(UIManager::Instance()->GetCurrentMenu()); }
ResultMenu* ResultScreen() { return dynamic_cast<ResultMenu*>(UIManager::Instance()->GetCurrentMenu()); }
std::string TextAt(MenuItem* menu, const std::string& path) {
    engine::Transform* t = menu ? menu->transform()->Find(path) : nullptr;
    auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "";
}
std::vector<engine::LineRenderer*> ActiveLines() {
    std::vector<engine::LineRenderer*> out;
    if (auto* pool = LineRenderersPool::Instance())
        for (auto* l : pool->Pools())
            if (l->gameObject()->activeInHierarchy()) out.push_back(l);
    return out;
}
}  // namespace

using LevelFlowTest = scenario::GameTest;

TEST_F(LevelFlowTest, LevelOneFromTheMainMenuToTheResultScreenAndOnToLevelTwo) {
    const int heartsAtStart = save->Hearts();
    ASSERT_TRUE(driver->TapButton("Play"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_INGAME));
    EXPECT_EQ(save->Hearts(), heartsAtStart) << "the first showing of the run costs no heart";

    // The character's line types itself out, then waits for a tap.
    Dialog* dialog = Dialog::Instance();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(driver->WaitFor(5, [&] { return dialog->isInTextRunning && !dialog->Content->text.empty(); }));
    const size_t early = dialog->Content->text.size();
    ASSERT_TRUE(driver->WaitFor(15, [&] { return dialog->waitForInput; }));
    EXPECT_GT(dialog->Content->text.size(), early);
    EXPECT_NE(dialog->Content->text.find("apple</color>"), std::string::npos) << dialog->Content->text;
    driver->Tap({270, 430});

    // The drawing screen with the two tutorial overlays, one tap each; the marker is stored.
    ASSERT_TRUE(WaitMenu(MenuType::MENU_DRAW));
    ASSERT_TRUE(Tutorial::IsOverlayShowing());
    driver->Tap({270, 430});
    ASSERT_TRUE(driver->WaitFor(2, [] { return Tutorial::IsOverlayShowing(); }));
    EXPECT_TRUE(Quillfen::Utilities::OfflineData::ContainsKey("BASIC_TUTORIAL"));
    driver->Tap({270, 430});
    driver->WaitFor(1, [] { return false; });
    EXPECT_FALSE(Tutorial::IsOverlayShowing());
    MenuDraw* draw = DrawScreen();
    ASSERT_NE(draw, nullptr);
    EXPECT_FALSE(draw->IsCountdownShowing()) << "no countdown before a correct guess";
    EXPECT_NE(TextAt(draw, "TopBar/InfoContent").find("apple"), std::string::npos);

    // Draw the apple: the bubble cheers and the countdown runs, a touch sets it back.
    const double end = driver->Draw(scenario::PreparedDrawing("apple"));
    ASSERT_TRUE(driver->WaitFor(end - driver->Now() + 3, [&] { return draw->IsCountdownShowing(); }));
    EXPECT_NE(TextAt(draw, "Bubble/Label").find("pple"), std::string::npos) << TextAt(draw, "Bubble/Label");
    auto* ticker = draw->Countdown->GetComponent<Ticker>();
    ASSERT_NE(ticker, nullptr);
    driver->WaitFor(end - driver->Now() + 0.1, [] { return false; });  // the last stroke has ended
    driver->WaitFor(1.6, [] { return false; });
    ASSERT_FALSE(GameHandler::Instance()->HasWon());
    EXPECT_LT(ticker->currentTicker, GameSettings::ExtraSeconds);
    app->script().Stroke(driver->Now() + 0.02, {{900, 300}, {905, 305}}, 1.0 / 60);  // a touch outside the board
    driver->WaitFor(0.1, [] { return false; });
    EXPECT_EQ(ticker->currentTicker, GameSettings::ExtraSeconds) << "a touch restarts the count";

    // The win: progress and files at once, then the overlay, then the result screen.
    ASSERT_TRUE(driver->WaitFor(10, [] { return GameHandler::Instance()->HasWon(); }));
    EXPECT_EQ(save->LevelsUnlock(), 1) << "recorded when the win is raised";
    EXPECT_TRUE(fs::exists(roots->Persistent() / "apple.points"));
    EXPECT_TRUE(fs::exists(roots->Persistent() / "apple.img"));
    EXPECT_GE(round->GetItemColor("apple"), 0);
    ASSERT_TRUE(WaitMenu(MenuType::MENU_RESULT, 20));
    ResultMenu* result = ResultScreen();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(round->ShareImage);
    EXPECT_EQ(result->picture->texture, round->ShareImage) << "the result shows the player's drawing";
    EXPECT_EQ(TextAt(result, "Card/Unlocked"), "1 / 20");
    // A made-up player's apple replays for the replay camera (beside the scene, at x + 100).
    ASSERT_TRUE(driver->WaitFor(3, [] { return !ActiveLines().empty(); }));
    EXPECT_GT(ActiveLines().front()->GetPosition(0).x, 50);
    EXPECT_EQ(Count("completed_level_1"), 1);

    // Next: level 2, a heart spent.
    ASSERT_TRUE(driver->TapButton("Next"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_INGAME));
    EXPECT_EQ(round->CurrentLevel(), 1);
    EXPECT_EQ(save->Hearts(), heartsAtStart - 1);
    EXPECT_TRUE(LevelSpawner::Instance()->HasLevel(2));
    EXPECT_TRUE(ActiveLines().empty()) << "a new attempt starts with an empty board";
}
