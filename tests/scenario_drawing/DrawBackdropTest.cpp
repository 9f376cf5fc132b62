// The drawing screen covers the level's scene: nothing of it (a character's legs under the
// card, a chin, a prop) shows around the card.
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/GraphicsDevice.h"
#include "levels/LevelSpawner.h"
#include "scenario_levels/GameFixture.h"

using namespace Marrowick;

class DrawBackdrop : public scenario::GameTest {};

// Two pictures of level 1's drawing screen, with and without the level's scene: they match.
TEST_F(DrawBackdrop, NothingOfTheSceneShowsAroundTheCard) {
    PlayToDrawingScreen();
    driver->WaitFor(1.0, [] { return false; });  // the card's and the backdrop's show animations
    LevelSpawner* spawner = LevelSpawner::Instance();
    ASSERT_TRUE(spawner && spawner->currentLevel);
    driver->Frame();
    const engine::Bitmap with = app->device()->CaptureScreen();
    spawner->currentLevel->SetActive(false);
    driver->Frame();
    const engine::Bitmap without = app->device()->CaptureScreen();
    spawner->currentLevel->SetActive(true);
    ASSERT_EQ(with.Width(), without.Width());
    ASSERT_GT(with.Width(), 0);
    int shown = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < with.Height(); ++y)
        for (int x = 0; x < with.Width(); ++x) {
            const auto a = with.GetPixel(x, y), b = without.GetPixel(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (d > 8) {
                if (shown++ == 0) firstX = x, firstY = y;
            }
        }
    EXPECT_EQ(shown, 0) << "pixels of the scene show on the drawing screen, the first at (" << firstX << ", " << firstY
                        << ") from the bottom left";
}
