// Renders the interface kit's preview templates (a main menu, a popup over it) headless, writes
// screenshots/kit_menu.png and kit_popup.png, and checks what a broken kit would show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "boot/GameRuntime.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/gfx/Bitmap.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIGraphics.h"
#include "harness/Game.h"

namespace fs = std::filesystem;
using namespace Marrowick;

namespace {

// Boots the whole application headless, instantiates the menu template and then the popup template
// under it, and judges them both by their object tree and by the pixels of two captured frames.
// The menu is captured before it is touched and before the popup covers it, and both captures are
// compared only at the end. One log capture is open from before the first template, so errors
// raised by either template count. The second test stands apart: it compares the source pictures
// with their packed copies byte by byte.
nlohmann::json ReadTemplate(const std::string& name) {
    std::ifstream in(fs::path(MW_CONTENT_DIR) / "art" / "ui" / "preview" / (name + ".json"));
    return nlohmann::json::parse(in);
}

// Share of the rectangle's pixels that differ clearly from `c`.
double ShareUnlike(const engine::Bitmap& shot, engine::Rect r, engine::Color32 c) {
    int n = 0, unlike = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x, ++n) {
            engine::Color32 p = shot.GetPixel(x, y);
            // The comparison yields 0 or 1, which is added to the count. The limit applies to the
            // sum of the three channel differences: 20 in each channel gives 60 and still counts
            // as alike, 21 in each gives 63 and counts as unlike.
            unlike += std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) > 60;
        }
    // A rectangle without pixels gives 0 instead of a division by zero, so a check for a minimum
    // share fails on it.
    return n ? static_cast<double>(unlike) / n : 0;
}

}  // namespace

TEST(KitPreviewTest, MenuAndPopupRenderWithEveryPictureAndTheDisplayFont) {
    engine::ScopedDataRoots roots;
    std::unique_ptr<engine::Application> game;
    ASSERT_NO_FATAL_FAILURE(harness::StartGame(game, harness::ServicesOnly()));
    engine::Application& app = *game;

    if (!engine::EventSystem::current()) engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::LogCapture log(true);
    engine::GameObject* menu = engine::Template::Instantiate(ReadTemplate("KitPreviewMenu"));
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 30; ++i) app.Frame();
    const fs::path shots = fs::path(MW_BINARY_DIR) / "screenshots";
    fs::create_directories(shots);
    ASSERT_TRUE(app.SaveScreenshot((shots / "kit_menu.png").string()));
    engine::Bitmap menuShot = app.device()->CaptureScreen();

    // Held down, the play button shows its pressed picture, squashed, its label lower.
    auto* play = menu->transform()->Find("Content/Play")->gameObject();
    auto* playImage = play->GetComponent<engine::UIImage>();
    const auto restSprite = playImage->sprite;
    const double now = app.engine().time().time;
    app.script().Add(now + 0.02, {engine::InputEvent::Kind::TouchDown, 0, {270, 450}});
    app.script().Add(now + 0.4, {engine::InputEvent::Kind::TouchUp, 0, {270, 450}});
    for (int i = 0; i < 12; ++i) app.Frame();
    ASSERT_TRUE(app.SaveScreenshot((shots / "kit_pressed.png").string()));
    EXPECT_NE(playImage->sprite, restSprite);
    EXPECT_LT(play->transform()->localScale().x, 0.95f);
    for (int i = 0; i < 40; ++i) app.Frame();
    EXPECT_EQ(playImage->sprite, restSprite);

    engine::GameObject* popup = engine::Template::Instantiate(ReadTemplate("KitPreviewPopup"), menu->transform());
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < 10; ++i) app.Frame();
    ASSERT_TRUE(app.SaveScreenshot((shots / "kit_popup.png").string()));
    engine::Bitmap popupShot = app.device()->CaptureScreen();

    // Every picture the templates name exists, every field and reference resolves.
    engine::LogLevel error = engine::LogLevel::Error;
    EXPECT_EQ(log.Count("", &error), 0u) << (log.Texts().empty() ? "" : log.Texts().front());
    for (auto* img : menu->GetComponentsInChildren<engine::UIImage>(true))
        if (img->gameObject()->name() != "Mask") {
            EXPECT_NE(img->sprite, nullptr) << img->gameObject()->name();
        }

    // The popup's title is set in the display font, the language font behind it.
    auto* title = popup->transform()->Find("Panel/Ribbon/Title")->gameObject()->GetComponent<engine::Text>();
    ASSERT_NE(title->font, nullptr);
    EXPECT_NE(title->font->Faces().front().regular->Name().find("LeckerliOne"), std::string::npos);
    EXPECT_GT(title->font->Faces().size(), 1u);
    EXPECT_FALSE(title->font->Faces()[0].regular->HasGlyph(U'Я'));
    EXPECT_NE(title->font->PickFace(U'Я', 0), 0) << "Cyrillic falls back to the language font";

    // The menu: sky at the top corners, the logo and the play button stand out from it.
    const engine::Color32 sky = menuShot.GetPixel(20, 700);
    EXPECT_GT(sky.r, 200);  // warm
    EXPECT_GT(ShareUnlike(menuShot, {120, 640, 300, 60}, sky), 0.2) << "logo drawn";
    EXPECT_GT(ShareUnlike(menuShot, {150, 420, 240, 50}, sky), 0.8) << "play button drawn";
    // The popup dims what is under it: the menu's corner is darker, the panel's middle is cream.
    const engine::Color32 dimmed = popupShot.GetPixel(20, 700);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (sky.r + sky.g + sky.b) / 2);
    const engine::Color32 card = popupShot.GetPixel(300, 624);
    EXPECT_GT(card.r, 230);
    EXPECT_GT(card.g, 215);
}

TEST(KitPreviewTest, PackedKitMirrorsTheContentFolder) {
    const fs::path src = fs::path(MW_CONTENT_DIR) / "art" / "ui",
                   packed = fs::path(MW_SOURCE_DIR) / "assets" / "Resources" / "UI";
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    size_t pictures = 0;
    for (const auto& e : fs::directory_iterator(src)) {
        if (e.path().extension() != ".png") continue;
        ++pictures;
        EXPECT_EQ(bytes(e.path()), bytes(packed / e.path().filename()))
            << e.path().filename() << ": run tools/pack_assets/pack.sh";
    }
    size_t packedCount = 0;
    for (const auto& e : fs::directory_iterator(packed)) packedCount += e.path().extension() == ".png";
    EXPECT_EQ(packedCount, pictures) << "stale pictures in the packed folder";
    EXPECT_GT(pictures, 100u);
}
