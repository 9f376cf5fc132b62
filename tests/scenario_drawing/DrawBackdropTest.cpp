// The drawing screen covers the level's scene: nothing of it (a character's legs under the
// card, a chin, a prop) shows around the card.
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/RectTransform.h"
#include "levels/LevelSpawner.h"
#include "scenario_levels/GameFixture.h"

using namespace Marrowick;

namespace {
// Pixels of the screen inside `r` (screen pixels, bottom-left origin; all of it when empty)
// that change by more than a little when the level's scene is taken away: the first one, and
// how many.
struct Changed {
    int count = 0, x = -1, y = -1;
};
Changed SceneShowing(engine::Application& app, Marrowick::GameDriver& driver, engine::Rect r = {}) {
    LevelSpawner* spawner = LevelSpawner::Instance();
    EXPECT_TRUE(spawner && spawner->currentLevel);
    if (!spawner || !spawner->currentLevel) return {};
    driver.Frame();
    const engine::Bitmap with = app.device()->CaptureScreen();
    spawner->currentLevel->SetActive(false);
    driver.Frame();
    const engine::Bitmap without = app.device()->CaptureScreen();
    spawner->currentLevel->SetActive(true);
    EXPECT_EQ(with.Width(), without.Width());
    EXPECT_GT(with.Width(), 0);
    if (r.width <= 0) r = {0, 0, static_cast<float>(with.Width()), static_cast<float>(with.Height())};
    Changed c;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(with.Height(), static_cast<int>(r.yMax())); ++y)
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(with.Width(), static_cast<int>(r.xMax())); ++x) {
            const auto a = with.GetPixel(x, y), b = without.GetPixel(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (d > 8 && c.count++ == 0) c.x = x, c.y = y;
        }
    return c;
}
}  // namespace

class DrawBackdrop : public scenario::GameTest {};

// Two pictures of level 1's drawing screen, with and without the level's scene: they match.
TEST_F(DrawBackdrop, NothingOfTheSceneShowsAroundTheCard) {
    PlayToDrawingScreen();
    driver->WaitFor(1.0, [] { return false; });  // the card's and the backdrop's show animations
    const Changed c = SceneShowing(*app, *driver);
    EXPECT_EQ(c.count, 0) << "pixels of the scene show on the drawing screen, the first at (" << c.x << ", " << c.y
                          << ") from the bottom left";
}

// The level's header over the scene (a night sky, a hill) keeps its own backing: the title
// reads the same on any scene.
TEST_F(DrawBackdrop, TheSceneDoesNotShowThroughTheLevelHeader) {
    ASSERT_TRUE(driver->TapButton("Play"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_INGAME));
    engine::GameObject* hud = engine::GameObject::Find("InGameHUD");
    auto* bar = hud ? dynamic_cast<engine::RectTransform*>(hud->transform()->Find("Bar")) : nullptr;
    ASSERT_TRUE(bar && bar->gameObject()->activeInHierarchy());
    engine::Rect r = bar->WorldRect();
    // The pill's inside, away from its rounded ends.
    r = {r.x + r.height, r.y + 4, r.width - 2 * r.height, r.height - 8};
    const Changed c = SceneShowing(*app, *driver, r);
    EXPECT_EQ(c.count, 0) << "the scene shows through the header, first at (" << c.x << ", " << c.y << ")";
}
