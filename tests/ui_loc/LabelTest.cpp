/*
 * Checks how label components write texts, fonts and sizes into a Text component. The tests build
 * an object while it is inactive, fill in the component's fields, then activate it, since
 * activation is what makes the label read the current language state. Texts come from the static
 * table that FillContents replaces, whereas fonts and sizes come from the Localization object and
 * its loaded language. Switching language leaves a text label unchanged until it is enabled again,
 * and a font label can also be refreshed by calling UpdateFonts.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/core/Template.h"
#include "engine/ui/UIGraphics.h"
#include "LocFixture.h"
#include "ui/AutoLoadFont.h"
#include "ui/AutoLoadLocalization.h"
#include "ui/AutoLoadSceneLocalization.h"

using namespace Marrowick;
using namespace Marrowick::loctest;

namespace {

using LabelTest = LocalizationTest;

TEST_F(LabelTest, LabelsTakeKeyedTextsWhenEnabled) {
    // "\\n" is a backslash and an n inside the text, which loading turns into a line break; the
    // plain "\n" ends the entry. UI_BLANK holds three spaces.
    Localization::FillContents("EN", "UI_PLAY|Play\\nnow\nUI_BLANK|   ");
    auto* go = engine::GameObject::Create("Label");
    // Kept inactive until the fields are set; otherwise the label would be enabled with no key and
    // no target.
    go->SetActive(false);
    auto* text = go->AddComponent<engine::Text>();
    text->text = "designer text";
    auto* label = go->AddComponent<AutoLoadLocalization>();
    label->UpdateText = text;

    // Columns are key, shouldRemoveLineBreak and expected text. Removing the break puts nothing in
    // its place, so "Play", break, "now" becomes "Playnow" without a space. An unknown key is
    // shown as it stands, unlike a blank text.
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"UI_PLAY", false, "Play\nnow"},
        {"UI_PLAY", true, "Playnow"},
        {"UI_BLANK", false, "designer text"},  // blank texts leave the label alone
        {"UI_MISSING", false, "UI_MISSING"},
    };
    for (const auto& [key, removeBreaks, expected] : cases) {
        // Reset in each pass so that a label left alone can be told from one still showing the
        // previous row's text.
        text->text = "designer text";
        label->String_ID = key;
        label->shouldRemoveLineBreak = removeBreaks;
        go->SetActive(true);
        EXPECT_EQ(text->text, expected) << key << " " << removeBreaks;
        // Going inactive prepares the next pass, where activation triggers the update again.
        go->SetActive(false);
    }

    // The scene label finds the text of its own object.
    auto* sceneObject = engine::GameObject::Create("SceneLabel");
    sceneObject->SetActive(false);
    auto* sceneText = sceneObject->AddComponent<engine::Text>();
    auto* sceneLabel = sceneObject->AddComponent<AutoLoadSceneLocalization>();
    sceneLabel->String_ID = "UI_PLAY";
    sceneLabel->shouldRemoveLineBreak = true;
    sceneObject->SetActive(true);
    EXPECT_EQ(sceneText->text, "Playnow");

    // A language change shows on the next enable only.
    Localization::FillContents("FR", "UI_PLAY|Jouer");
    // The table already holds the French text here, yet the label keeps the old one.
    EXPECT_EQ(sceneText->text, "Playnow");
    sceneObject->SetActive(false);
    sceneObject->SetActive(true);
    EXPECT_EQ(sceneText->text, "Jouer");

    // From template data, through the registry.
    engine::RegisterUIGraphics();
    // "." makes UpdateText refer to the Text on the same object. The object comes out active, so
    // its label has already taken the French text by the time it is returned.
    auto* made = engine::Template::Instantiate(nlohmann::json::parse(R"({"name": "Title", "components": [
        {"type": "Text", "fields": {"text": "x"}},
        {"type": "AutoLoadLocalization", "fields": {"String_ID": "UI_PLAY", "UpdateText": ".", "shouldRemoveLineBreak": true}},
        {"type": "AutoLoadFont", "fields": {"UpdateText": ".", "fontSize": 0, "IsOutlineText": true}}]})"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetComponent<engine::Text>()->text, "Jouer");
    // Template data stores the size as a number, and 0 stands for VERY_LARGE. Renumbering the enum
    // would change the meaning of existing templates.
    EXPECT_EQ(made->GetComponent<AutoLoadFont>()->fontSize, FONT_SIZE::VERY_LARGE);
    EXPECT_TRUE(made->GetComponent<AutoLoadFont>()->IsOutlineText);
}

TEST_F(LabelTest, FontLabelsFollowTheCurrentLanguage) {
    engine::Paths::SetPackagedDataPath(kAssets / "StreamingAssets");
    // This creates the component without loading a language, which gives the first activation
    // below its "no language yet" case.
    Localization* l = MakeLocalization(ShippedList());

    auto* go = engine::GameObject::Create("Label");
    go->SetActive(false);
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = 12;
    auto* font = go->AddComponent<AutoLoadFont>();
    font->UpdateText = text;
    font->IsOutlineText = true;
    font->fontSize = FONT_SIZE::LARGE;
    go->SetActive(true);
    EXPECT_EQ(text->font, nullptr) << "no language yet: the label is left alone";
    EXPECT_EQ(text->fontSize, 12);

    ASSERT_TRUE(Load(l, "JP"));
    // The label was already active during the load, so it is switched off and on to pick up the
    // new language.
    go->SetActive(false);
    go->SetActive(true);
    const LanguageInfo* jp = l->CurrentLanguageInfo();
    EXPECT_EQ(text->font, jp->RegularFont);
    EXPECT_EQ(text->fontSize, jp->LargeFontSize);
    // The outline flag selects OutlineMaterial; the test compares the outline value the label
    // ended up with.
    EXPECT_EQ(text->textMaterial.outline, jp->OutlineMaterial->outline);

    ASSERT_TRUE(Load(l, "FR"));
    font->IsOutlineText = false;
    font->shouldUpdateSize = false;
    // The Japanese pass left the large size here. Going back to 12 shows that UpdateFonts leaves
    // the size alone while shouldUpdateSize is false.
    text->fontSize = 12;
    // Called directly, without another activation, so this also covers a refresh of a label that
    // stays enabled.
    font->UpdateFonts();
    EXPECT_EQ(text->font, l->CurrentLanguageInfo()->RegularFont);
    EXPECT_EQ(text->textMaterial.outline, 0) << "the plain material";
    EXPECT_EQ(text->fontSize, 12);
}

}  // namespace
