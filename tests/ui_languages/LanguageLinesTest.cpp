// One line of text in each of the ten languages, each drawn with the font its
// language loads (the CJK and Cyrillic ones from their font bundles), on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "boot/GameRuntime.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Bitmap.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIGraphics.h"
#include "recognition/PredictionDialog.h"
#include "ui/Localization.h"
#include "harness/Game.h"

namespace fs = std::filesystem;
using namespace Marrowick;

// The labels pile up on one canvas while the current language keeps changing, so each label has to
// stay drawable after the loads that follow it. The screenshot and the pixel check therefore come
// only after the tenth load.
TEST(LanguageLinesTest, EachLanguageDrawsItsLineWithItsOwnFont) {
    engine::ScopedDataRoots roots;
    std::unique_ptr<engine::Application> game;
    ASSERT_NO_FATAL_FAILURE(harness::StartGame(game, harness::ServicesOnly()));
    engine::Application& app = *game;
    auto* loc = Localization::Instance();
    ASSERT_NE(loc, nullptr);

    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>()->SetRootSize({1080, 1920});
    canvas->AddComponent<engine::Canvas>();
    auto* bg = canvas->AddComponent<engine::UIImage>();
    bg->color = engine::Color::White();
    auto* column = canvas->AddComponent<engine::VerticalLayoutGroup>();
    column->padding = {30, 30, 40, 40};
    column->spacing = 20;

    const std::vector<std::string> codes = {"EN", "VN", "FR", "SP", "PT", "DE", "JP", "ZH", "KO", "RU"};
    std::vector<engine::Text*> labels;
    for (const auto& code : codes) {
        bool done = false;
        loc->LoadLanguage(code, false, [&] { done = true; });
        // The load finishes over several frames, so the loop drives the app until the callback
        // sets the flag. The limit of 300 frames turns a load that never ends into a failure
        // naming the code, not a hang.
        for (int i = 0; i < 300 && !done; ++i) app.Frame();
        ASSERT_TRUE(done) << code;
        ASSERT_EQ(loc->CurrentLanguage(), code);
        auto* line = engine::GameObject::Create("Line" + code, canvas->transform());
        line->AddComponent<engine::RectTransform>()->SetSizeDelta({1020, 140});
        auto* text = line->AddComponent<engine::Text>();
        text->font = loc->CurrentLanguageInfo()->RegularFont;  // kept after the bundle goes
        ASSERT_NE(text->font, nullptr) << code;
        text->fontSize = 52;
        text->color = {0.15f, 0.12f, 0.1f, 1};
        text->alignment = engine::TextAnchor::MiddleLeft;
        text->text = code + "  " +
                     Localization::Format(Localization::GetTextWithID("AI_TEXT_01"),
                                          Localization::GetTextWithID("ITEM_APPLE"));
        // GetTextWithID hands back the key itself when the table lacks it, so a label that still
        // contains "AI_TEXT" shows that this language has no entry for the line.
        EXPECT_EQ(text->text.find("AI_TEXT"), std::string::npos) << code << " has its own text";
        // Every code point has a glyph in one of the label's faces.
        for (char32_t cp : text->font->Faces()[0].regular->MissingGlyphs(text->text)) {
            // Only the code points the first face lacks get here. One is accepted as soon as
            // another face in the font's list has it, which is how a bundle font can leave some
            // characters to the face behind it.
            bool found = false;
            for (const auto& f : text->font->Faces()) found = found || f.regular->HasGlyph(cp);
            EXPECT_TRUE(found) << code << ": U+" << std::hex << static_cast<unsigned>(cp);
        }
        labels.push_back(text);
    }
    // The labels were only just added, so a few frames run first to let layout and drawing settle
    // before the screen is saved and captured.
    for (int i = 0; i < 3; ++i) app.Frame();
    fs::create_directories(fs::path(MW_BINARY_DIR) / "screenshots");
    ASSERT_TRUE(app.SaveScreenshot((fs::path(MW_BINARY_DIR) / "screenshots" / "languages.png").string()));

    // Each label's box holds ink.
    engine::Bitmap shot = app.device()->CaptureScreen();
    for (size_t i = 0; i < labels.size(); ++i) {
        engine::Rect r = labels[i]->rectTransform()->WorldRect();
        // The background is white and the text's red part is 0.15, about 38 of 255, so a red value
        // under 100 marks a pixel as text. Each such comparison adds 1, and more than 300 are
        // required per label.
        int ink = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) ink += shot.GetPixel(x, y).r < 100;
        EXPECT_GT(ink, 300) << codes[i] << " line has no visible text";
    }
}
