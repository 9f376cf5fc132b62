// The patterned pen colours of the shop ("stripes", "dots", "checks", "waves") find their
// pictures in the running game: the colours popup shows each swatch with its pattern.
#include "scenario_levels/GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/UIGraphics.h"
#include "progress/ShopData.h"
#include "ui/ColorItemsGroup.h"

using namespace Marrowick;

namespace {
class PatternPicturesTest : public scenario::GameTest {};
}  // namespace

// Goes from the cells on show to their shop items by colour ID, then compares the picture found by
// texture name with the one the cell draws.
TEST_F(PatternPicturesTest, TheColoursPopupShowsEveryPatternWithItsPicture) {
    auto* shop = app->engine().assets().Get<ShopData>("ShopData");
    ASSERT_TRUE(shop);
    UIManager::Instance()->PushPopUp(MenuType::POPUP_ITEMS);
    ASSERT_TRUE(driver->WaitFor(
        5, [] { return UIManager::Instance()->GetTopPopup() && !UIManager::Instance()->IsMenuInTransition(); }));
    int patterned = 0;
    for (ColorItemCell* cell : engine::FindObjectsOfType<ColorItemCell>()) {
        const ColorItem* item = shop->GetColorItemFromColorID(cell->ID);
        // Plain colours have no texture name and are skipped, so the loop alone would pass with no
        // pattern on show; the count after it rules that out.
        if (!item || item->texture.empty()) continue;
        SCOPED_TRACE(item->texture);
        ++patterned;
        auto picture = std::dynamic_pointer_cast<engine::Texture2D>(engine::GfxAssets::FindTexture(item->texture));
        ASSERT_TRUE(picture) << "no picture for the pattern";
        EXPECT_EQ(picture->Width(), 32);
        ASSERT_TRUE(cell->colorImage && cell->colorImage->sprite);
        // Compares pointers: the swatch must draw the very texture the lookup returned, not an
        // equal copy.
        EXPECT_EQ(cell->colorImage->sprite->texture(), picture);
    }
    EXPECT_EQ(patterned, 4);
    const auto dir = std::filesystem::path(MW_BINARY_DIR) / "screenshots" / "scene_art";
    // The folder is made first so the screenshot has somewhere to go; one that already exists is
    // no error.
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(app->SaveScreenshot((dir / "colours_patterns.png").string()));
}
