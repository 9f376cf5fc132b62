// What is drawn is what is guessed, through the whole game headless with touches: the board
// the player sees is the area that is guessed, undo takes back the stroke shown last, the
// win keeps the picture shown, the picker closes when a stroke begins, and a won level with
// a two-word item shows its tile and opens its replay.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "drawing/ColorPicker.h"
#include "engine/audio/AudioComponents.h"
#include "ui/SoundSystem.h"
#include "drawing/LineRenderersPool.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Renderers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "levels/InGameMenus.h"
#include "levels/story/MenuLevel.h"
#include "progress/ShopData.h"
#include "scenario_levels/GameFixture.h"

using namespace Marrowick;
namespace fs = std::filesystem;
using engine::Vector2;

namespace {
MenuDraw* DrawScreen() { return dynamic_cast<MenuDraw*>(UIManager::Instance()->GetCurrentMenu()); }

int ActiveLineCount() {
    int n = 0;
    if (auto* pool = LineRenderersPool::Instance())
        for (auto* l : pool->Pools()) n += l->gameObject()->activeInHierarchy();
    return n;
}

// The white board as the player sees it, in world units.
engine::Rect BoardRect() {
    engine::GameObject* board = engine::GameObject::Find("WhiteBoard");
    auto* sprite = board ? board->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sprite || !sprite->sprite) return {};
    const engine::Vector3 c = board->transform()->position();
    const float w = sprite->sprite->Size().x, h = sprite->sprite->Size().y;  // at its shown scale, 1
    return {c.x - w / 2, c.y - h / 2, w, h};
}

// The drawing moved so that its first stroke begins at its lowest point, placed at `startY`
// (world, relative to the drawing area's centre as GameDriver::Draw places drawings).
PointsInfo StartingLowAt(PointsInfo d, float startY) {
    auto& pts = d.data[0].points;
    size_t low = 0;
    for (size_t i = 1; i < pts.size(); ++i)
        if (pts[i].y < pts[low].y) low = i;
    std::vector<Vector2> turned(pts.begin() + static_cast<long>(low), pts.end());
    turned.insert(turned.end(), pts.begin(), pts.begin() + static_cast<long>(low) + 1);
    pts = turned;
    const float dy = startY - pts.front().y;
    for (auto& s : d.data)
        for (auto& p : s.points) p.y += dy;
    return d;
}

PointsInfo ReadStrokes(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    PointsInfo d;
    EXPECT_TRUE(PointsInfo::FromJson(s.str(), d)) << file;
    return d;
}

// Pixels of the picture that are not near white.
int InkOf(const std::shared_ptr<engine::Texture>& texture) {
    auto* t = dynamic_cast<engine::Texture2D*>(texture.get());
    if (!t) return 0;
    const engine::Bitmap& b = t->GetBitmap();
    int ink = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const auto c = b.GetPixel(x, y);
            ink += c.r + c.g + c.b < 600;
        }
    return ink;
}
}  // namespace

class BoardScenario : public scenario::GameTest {
protected:
    bool WaitWin(double seconds) {
        return driver->WaitFor(seconds, [] { return GameHandler::Instance()->HasWon(); });
    }
    void Wait(double seconds) {
        driver->WaitFor(seconds, [] { return false; });
    }
    // A stroke through world points (relative to the board's centre), one point a frame.
    double StrokeAt(const std::vector<Vector2>& local) {
        PointsInfo d;
        Points s;
        s.points = local;
        d.AddPoints(s);
        return driver->Draw(d);
    }
    ColorPicker* Picker() {
        engine::Transform* t = DrawScreen() ? DrawScreen()->transform()->Find("Picker") : nullptr;
        return t ? t->gameObject()->GetComponent<ColorPicker>() : nullptr;
    }
};

TEST_F(BoardScenario, TheDrawingAreaIsTheWholeVisibleBoard) {
    PlayToDrawingScreen();
    engine::GameObject* area = engine::GameObject::Find("DrawingArea");
    ASSERT_NE(area, nullptr);
    auto* box = area->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    const engine::Rect board = BoardRect();
    ASSERT_GT(board.width, 0);
    const engine::Vector3 c = area->transform()->position();
    EXPECT_NEAR(c.x - box->size.x / 2, board.x, 0.02);
    EXPECT_NEAR(c.y - box->size.y / 2, board.y, 0.02);
    EXPECT_NEAR(box->size.x, board.width, 0.02);
    EXPECT_NEAR(box->size.y, board.height, 0.02);
}

// Level 1's apple begun in the board's bottom strip (below the square that used to be guessed):
// guessed and won; the saved strokes are the ones on the board; the picture shows them.
TEST_F(BoardScenario, AnAppleBegunInTheBoardsBottomStripIsGuessedAndWins) {
    PlayToDrawingScreen();
    const engine::Vector3 centre = engine::GameObject::Find("DrawingArea")->transform()->position();
    const float oldBottom = -6.2f, onePixel = 24.0f / 960;  // 12.4 high square, 40 pixels a unit
    const PointsInfo apple = StartingLowAt(scenario::PreparedDrawing("apple"), oldBottom - onePixel);
    ASSERT_GT(centre.y + apple.data[0].points.front().y, BoardRect().y) << "begun on the board";
    const double end = driver->Draw(apple);
    ASSERT_TRUE(WaitWin(end - driver->Now() + GameSettings::ExtraSeconds + 3))
        << "the apple on the board was not guessed";
    EXPECT_EQ(ActiveLineCount(), apple.LinesCount()) << "the board shows the drawing at the win";
    const PointsInfo saved = ReadStrokes(roots->Persistent() / "apple.points");
    ASSERT_EQ(saved.LinesCount(), apple.LinesCount());
    EXPECT_NEAR(saved.data[0].Item(0).y, centre.y + apple.data[0].points.front().y, 0.05)
        << "the stroke from its start";
    ASSERT_TRUE(WaitMenu(MenuType::MENU_RESULT, 20));
    EXPECT_GT(InkOf(round->ShareImage), 200) << "the shared picture shows the drawing";
}

// A stroke in the board's top strip, then undo: the stroke shown last goes, the complete apple
// stays and wins, and the picture of the win is the apple, not a blank.
TEST_F(BoardScenario, UndoAfterAStrokeInTheTopStripLeavesTheAppleWhichWinsWithItsPicture) {
    PlayToDrawingScreen();
    MenuDraw* draw = DrawScreen();
    ASSERT_NE(draw, nullptr);
    const PointsInfo apple = scenario::PreparedDrawing("apple");
    double end = driver->Draw(apple);
    ASSERT_TRUE(driver->WaitFor(end - driver->Now() + 3, [&] { return draw->IsCountdownShowing(); }));
    // Above the square that used to be guessed, below the board's top edge.
    end = StrokeAt({{-2, 6.4f}, {-1, 6.7f}, {0, 6.4f}, {1, 6.7f}});
    Wait(end - driver->Now() + 0.1);
    ASSERT_EQ(ActiveLineCount(), apple.LinesCount() + 1);
    ASSERT_TRUE(driver->TapButton("BottomBar/EraseGroup/Undo"));
    EXPECT_EQ(ActiveLineCount(), apple.LinesCount());
    ASSERT_TRUE(WaitWin(GameSettings::ExtraSeconds + 5)) << "the apple on the board no longer wins";
    const PointsInfo saved = ReadStrokes(roots->Persistent() / "apple.points");
    EXPECT_EQ(saved.LinesCount(), apple.LinesCount()) << "the saved strokes are the ones shown";
    ASSERT_TRUE(WaitMenu(MenuType::MENU_RESULT, 20));
    ASSERT_TRUE(round->ShareImage);
    EXPECT_GT(round->ShareImage->Width(), 64);
    EXPECT_GT(InkOf(round->ShareImage), 200) << "a win after an undo shows a blank picture";
}

// A long scribble in one colour taken back, the apple in another: the item keeps the colour of
// what was won with, written once.
TEST_F(BoardScenario, TheColourOfAnUndoneStrokeDoesNotWin) {
    auto* shop = app->engine().assets().Get<ShopData>("ShopData");
    ASSERT_NE(shop, nullptr);
    shop->pickerItems = {0, 3, 5};
    PlayToDrawingScreen();
    auto choose = [&](int slot) {
        ASSERT_NE(Picker(), nullptr);
        if (!Picker()->isPickerShowed) {
            ASSERT_TRUE(driver->TapButton("BottomBar/Picker"));
        }
        Wait(0.5);
        ASSERT_TRUE(driver->TapButton("Picker/PickerPanel/Slot" + std::to_string(slot)));
        Wait(0.2);
    };
    choose(1);
    const int scribbleColour = save->ColorIndex();
    std::vector<Vector2> zigzag;
    for (int i = 0; i < 120; ++i) zigzag.push_back({-4 + i * 0.05f, (i % 2) ? 1.0f : -1.0f});
    double end = StrokeAt(zigzag);
    Wait(end - driver->Now() + 0.2);
    ASSERT_TRUE(driver->TapButton("BottomBar/EraseGroup/Undo"));
    ASSERT_EQ(ActiveLineCount(), 0);
    choose(0);
    const int appleColour = save->ColorIndex();
    ASSERT_NE(appleColour, scribbleColour);
    end = driver->Draw(scenario::PreparedDrawing("apple"));
    ASSERT_TRUE(WaitWin(end - driver->Now() + GameSettings::ExtraSeconds + 3));
    EXPECT_EQ(round->GetItemColor("apple"), appleColour);
}

// One stroke, one looping drawing sound, stopped at the end of the stroke.
TEST_F(BoardScenario, AStrokePlaysOneLoopingDrawingSound) {
    PlayToDrawingScreen();
    auto looping = [] {
        int n = 0;
        if (SoundSystem* sound = SoundSystem::Instance())
            for (auto* source : sound->gameObject()->GetComponentsInChildren<engine::AudioSourceComponent>())
                n += source->IsPlaying() && source->loop;
        return n;
    };
    const int before = looping();  // the music
    std::vector<Vector2> path;
    for (int i = 0; i <= 60; ++i) path.push_back({-4 + i * 0.1f, -2 + (i % 10) * 0.2f});
    const double end = StrokeAt(path);
    Wait(0.5);
    EXPECT_EQ(looping(), before + 1) << "a doubled drawing loop";
    Wait(end - driver->Now() + 0.2);
    EXPECT_EQ(looping(), before);
}

// The picker's panel closes when a stroke begins on the board and at the win; it does not
// carry into the next level.
TEST_F(BoardScenario, ThePickerClosesWhenAStrokeBeginsAndAtTheWin) {
    PlayToDrawingScreen();
    MenuDraw* draw = DrawScreen();
    ColorPicker* picker = Picker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(driver->TapButton("BottomBar/Picker"));
    Wait(0.5);
    ASSERT_TRUE(picker->isPickerShowed);
    double end = StrokeAt({{-4, -2}, {-3, -1}, {-2, -2}});
    Wait(end - driver->Now() + 0.1);
    EXPECT_FALSE(picker->isPickerShowed) << "a stroke began with the panel open";
    EXPECT_EQ(ActiveLineCount(), 1);

    ASSERT_TRUE(driver->TapButton("BottomBar/EraseGroup/Erase"));
    end = driver->Draw(scenario::PreparedDrawing("apple"));
    ASSERT_TRUE(driver->WaitFor(end - driver->Now() + 3, [&] { return draw->IsCountdownShowing(); }));
    ASSERT_TRUE(driver->TapButton("BottomBar/Picker"));
    ASSERT_TRUE(picker->isPickerShowed);
    ASSERT_TRUE(WaitWin(GameSettings::ExtraSeconds + 3));
    EXPECT_FALSE(picker->isPickerShowed) << "the open panel carries into the win";
}

// Level 6 (light bulb) won: the level select shows its tile with the picture and a tap on the
// tile opens the replay, with no hearts left.
TEST_F(BoardScenario, LightBulbWonShowsItsTileAndOpensTheReplay) {
    round->SetLevel(5);
    save->LocalData().LevelsUnlocked = 5;
    LevelSpawner::Instance()->LoadLevel(6);
    PlayToDrawingScreen(false);
    ASSERT_EQ(round->GetCurrentItemName(), "light bulb");
    const double end = driver->Draw(scenario::PreparedDrawing("light_bulb"));
    ASSERT_TRUE(WaitWin(end - driver->Now() + GameSettings::ExtraSeconds + 3));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_RESULT, 20));

    save->LocalData().Hearts = 0;
    UIManager::Instance()->PushMenu(MenuType::MENU_LEVEL_SELECT, {}, true);
    ASSERT_TRUE(WaitMenu(MenuType::MENU_LEVEL_SELECT));
    auto* menu = dynamic_cast<MenuLevel*>(UIManager::Instance()->GetCurrentMenu());
    ASSERT_NE(menu, nullptr);
    LevelItem* tile = menu->Pages()[0]->Items()[5];
    ASSERT_TRUE(tile->imgDraw && tile->imgDraw->gameObject()->activeInHierarchy()) << "the won tile is blank";
    EXPECT_TRUE(tile->imgDraw->sprite);
    // The level to play next is marked; the won one and the locked one after it are not.
    const auto marked = [&](int i) {
        LevelItem* item = menu->Pages()[0]->Items()[static_cast<size_t>(i)];
        return item->NextMark && item->NextMark->activeInHierarchy();
    };
    EXPECT_FALSE(marked(5)) << "the won level";
    EXPECT_TRUE(marked(6)) << "the level to play next";
    EXPECT_FALSE(marked(7)) << "a locked level";
    auto* rect = dynamic_cast<engine::RectTransform*>(tile->transform());
    ASSERT_NE(rect, nullptr);
    const engine::Rect r = rect->WorldRect();
    const Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
    ASSERT_TRUE(at.x > 0 && at.x < 540 && at.y > 0 && at.y < 960) << "the tile is on screen";
    driver->Tap(at);
    ASSERT_TRUE(driver->WaitFor(5, [] {
        MenuItem* p = UIManager::Instance()->GetTopPopup();
        return p && p->GetMenuType() == MenuType::POPUP_REPLAY && !UIManager::Instance()->IsMenuInTransition();
    })) << "the tap did not open the replay";
    EXPECT_EQ(round->CurrentLevel(), 5);
}
