// A won item shows the player's strokes: in the win overlay and in the scene, in the paint
// colour, not a filled silhouette of the prepared picture.
#include "drawing/Points.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Renderers.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/UIGraphics.h"
#include "levels/AutoColoringItem.h"
#include "levels/InGameMenus.h"
#include "levels/LevelSpawner.h"
#include "progress/ShopData.h"
#include "scenario_levels/GameFixture.h"

using namespace Marrowick;

namespace {
// Opaque and clear pixels of a picture.
std::pair<int, int> InkAndClear(const engine::Texture* texture) {
    // A null texture or one of another kind counts as zero ink and zero clear, so the caller's ink
    // check fails instead of the test crashing.
    auto* t = dynamic_cast<const engine::Texture2D*>(texture);
    if (!t) return {0, 0};
    int ink = 0, clear = 0;
    for (int y = 0; y < t->Height(); ++y)
        for (int x = 0; x < t->Width(); ++x) {
            const int a = t->GetPixel(x, y).a;
            // Alpha from 10 to 200 goes into neither count, so half-transparent stroke edges do
            // not tip the comparison of ink with clear.
            ink += a > 200;
            clear += a < 10;
        }
    return {ink, clear};
}
}  // namespace

class WonItem : public scenario::GameTest {};

TEST_F(WonItem, TheAppleWonShowsTheStrokesInTheOverlayAndOnTheTree) {
    PlayToDrawingScreen();
    const double end = driver->Draw(scenario::PreparedDrawing("apple"));
    // The time left until the last touch, plus the game's extra seconds and 3 seconds of slack.
    ASSERT_TRUE(driver->WaitFor(end - driver->Now() + GameSettings::ExtraSeconds + 3,
                                [] { return GameHandler::Instance()->HasWon(); }));
    // The win overlay's item.
    AutoColoringItem* overlay = nullptr;
    // The overlay is looked up again on each poll, since it may not exist yet when the win is
    // first reported; until then the loop runs over an empty list.
    ASSERT_TRUE(driver->WaitFor(3, [&] {
        engine::GameObject* win = engine::GameObject::Find("WinOverlay");
        for (auto* a : win ? win->GetComponentsInChildren<AutoColoringItem>() : std::vector<AutoColoringItem*>{})
            if (a->ShowsDrawing()) overlay = a;
        return overlay != nullptr;
    })) << "the win overlay does not show the strokes";
    ASSERT_FALSE(overlay->imageLayers.empty());
    engine::UIImage* shown = overlay->imageLayers[0];
    ASSERT_TRUE(shown && shown->sprite);
    EXPECT_NE(shown->sprite->texture(), engine::GfxAssets::FindTexture("Levels/paint_apple"));

    // The apple on the tree of the scene: strokes (clear inside), in the colour drawn with.
    AutoColoringItem* placed = nullptr;
    for (auto* a : LevelSpawner::Instance()->currentLevel->GetComponentsInChildren<AutoColoringItem>())
        if (a->itemName == "apple") placed = a;
    ASSERT_NE(placed, nullptr);
    // The placed item is waited for separately, because its change to the strokes need not fall on
    // the same frame as the overlay's.
    ASSERT_TRUE(driver->WaitFor(2, [&] { return placed->ShowsDrawing(); })) << "the scene keeps the prepared picture";
    ASSERT_FALSE(placed->spriteLayers.empty());
    engine::SpriteRenderer* sprite = placed->spriteLayers[0];
    ASSERT_TRUE(sprite && sprite->sprite && sprite->enabled());
    const auto [ink, clear] = InkAndClear(sprite->sprite->texture().get());
    EXPECT_GT(ink, 500) << "no strokes";
    // An outline leaves most of its rectangle empty, while a silhouette filling more than half of
    // it would turn this comparison round.
    EXPECT_GT(clear, ink) << "a filled shape rather than strokes";
    const auto* colour = app->engine().assets().Get<ShopData>("ShopData")->GetColorItemFromColorID(save->ColorIndex());
    ASSERT_NE(colour, nullptr);
    // The strokes' texture is white, so the paint colour is found in the renderer's tint and not
    // in the pixels.
    EXPECT_NEAR(sprite->color.r, colour->paintColor.r, 0.01);
    EXPECT_NEAR(sprite->color.g, colour->paintColor.g, 0.01);
}

// The picture of strokes: ink along them, clear away from them, nothing for no strokes.
TEST(StrokesPicture, InkFollowsTheStrokes) {
    PointsInfo none;
    // No strokes give a null picture rather than a blank one, so callers must check before using
    // it.
    EXPECT_EQ(AutoColoringItem::StrokesPicture(none), nullptr);

    PointsInfo cross;
    Points a, b;
    a.points = {{0, 0}, {10, 10}};
    b.points = {{0, 10}, {10, 0}};
    cross.AddPoints(a);
    cross.AddPoints(b);
    auto picture = AutoColoringItem::StrokesPicture(cross, 100);
    ASSERT_NE(picture, nullptr);
    // The cross spans 10 by 10 units, so a scale that keeps proportions gives a square, give or
    // take a pixel of rounding.
    EXPECT_NEAR(picture->Width(), picture->Height(), 1);
    EXPECT_GE(picture->Width(), 100);
    const int w = picture->Width(), h = picture->Height();
    EXPECT_EQ(picture->GetPixel(w / 2, h / 2).a, 255) << "the crossing";
    EXPECT_EQ(picture->GetPixel(w / 2, h / 2).r, 255) << "white ink, for the paint colour to tint";
    // At about 100 pixels a side this is (50, 20), while the diagonals cross that row near x = 20
    // and x = 80, well clear of the sample.
    EXPECT_EQ(picture->GetPixel(w / 2, h / 5).a, 0) << "between the strokes";
    EXPECT_EQ(picture->GetPixel(w / 5, h / 2).a, 0);
    EXPECT_EQ(picture->GetPixel(0, 0).a, 0) << "the margin";

    PointsInfo dot;
    Points d;
    d.points = {{3, 3}};
    dot.AddPoints(d);
    picture = AutoColoringItem::StrokesPicture(dot, 64);
    ASSERT_NE(picture, nullptr);
    // A lone point has zero width and height, so its bounds give no scale; the picture must still
    // have a size, with the dot in its middle.
    EXPECT_GT(picture->GetPixel(picture->Width() / 2, picture->Height() / 2).a, 200) << "a single touch leaves a dot";
}
