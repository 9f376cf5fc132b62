// The name field: tap to focus, typed text within the limit, backspace by character, the
// end of an edit; the input script's typed text; labels that shrink to fit their box.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "ui/ScriptedInput.h"
#include "ui/TextFit.h"

using namespace engine;
using Marrowick::ScriptedInput;
using Marrowick::TextFit;

namespace {

// Builds a small interface with an event system and one canvas, and drives it through the input
// script. The fields made by Field() log their events as "name:text" in changes and ends, so a
// test can check both the order and the source.
class TextEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUIComponents();
        Screen::SetSize(540, 960);
        Input::Reset();
        engine_ = std::make_unique<Engine>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The listeners push into changes and ends, which are declared after engine_ and so would
        // be destroyed before it. Ending the engine here keeps them alive for as long as a field
        // could still call.
        engine_.reset();
        Input::Reset();
    }
    // A field of 400 x 100 canvas units (200 x 50 px) centred at `pos` (canvas units).
    InputField* Field(const std::string& name, Vector2 pos) {
        auto* go = GameObject::Create(name, canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta({400, 100});
        go->AddComponent<UIImage>();
        auto* field = go->AddComponent<InputField>();
        auto* label = GameObject::Create("Text", go->transform());
        label->AddComponent<RectTransform>();
        field->textComponent = label->AddComponent<Text>();
        auto* hint = GameObject::Create("Hint", go->transform());
        hint->AddComponent<RectTransform>();
        field->placeholder = hint;
        // The name is captured by value because the listener outlives this call.
        field->onValueChanged.AddListener([this, name](std::string v) { changes.push_back(name + ":" + v); });
        field->onEndEdit.AddListener([this, name](std::string v) { ends.push_back(name + ":" + v); });
        return field;
    }
    void Run(int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            // The script is pumped up to the end of the coming frame, then BeginFrame takes the
            // input in, then the engine steps. In another order the fields would see an event a
            // frame late.
            script.Pump(engine_->time().time + 1.0 / 60);
            Input::BeginFrame();
            engine_->Step(1.0f / 60);
        }
    }
    // The time counts from the engine's present time, so it is asked for just before Run(). An
    // offset of 0.01 is below 1/60 s and falls into the first frame that follows.
    double At(double dt) const { return engine_->time().time + dt; }

    std::unique_ptr<Engine> engine_;
    GameObject* canvas = nullptr;
    InputScript script;
    std::vector<std::string> changes, ends;
};

TEST_F(TextEntryTest, ATappedFieldTakesTypedTextWithinItsLimitAndBackspaceRemovesWholeCharacters) {
    InputField* f = Field("Name", {0, 0});
    f->characterLimit = 5;
    Run();
    EXPECT_TRUE(f->placeholder->activeSelf());

    script.Text(At(0.01), "nobody");  // not focused: ignored
    Run();
    EXPECT_EQ(f->text, "");

    // The middle of the 540 x 960 screen, where a field at canvas position 0, 0 lies.
    script.Tap(At(0.01), {270, 480});
    Run();
    ASSERT_TRUE(f->isFocused());
    EXPECT_FALSE(f->placeholder->activeSelf()) << "the hint gives way while typing";
    // Control characters and a broken byte are left out; the limit counts characters, not bytes.
    script.Text(At(0.01), "Zo\xC3\xAB\n\xFF");
    Run();
    EXPECT_EQ(f->text, "Zo\xC3\xAB");
    // The text is cut to what fits and not refused as a whole. Three characters are in the field
    // already, so two of the new ones bring it to the limit of five, although the text is then 4 +
    // 6 = 10 bytes long.
    script.Text(At(0.01), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");  // three CJK characters, two fit
    Run();
    EXPECT_EQ(f->text, "Zo\xC3\xAB\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(InputField::Length(f->text), 5u);
    // Each backspace gets its own Run(), so that it arrives as a separate key press in a frame of
    // its own.
    script.Key(At(0.01), KeyCode::Backspace);
    Run();
    script.Key(At(0.01), KeyCode::Backspace);
    Run();
    script.Key(At(0.01), KeyCode::Backspace);
    Run();
    EXPECT_EQ(f->text, "Zo") << "each backspace takes one character, whatever its byte count";
    // One entry per edit that changed the text, already filtered and cut. The text typed without
    // focus left none.
    EXPECT_EQ(changes, (std::vector<std::string>{"Name:Zo\xC3\xAB", "Name:Zo\xC3\xAB\xE6\x97\xA5\xE6\x9C\xAC",
                                                 "Name:Zo\xC3\xAB\xE6\x97\xA5", "Name:Zo\xC3\xAB", "Name:Zo"}));
    // The line break inside the typed text was dropped and did not end the edit; the Return key
    // below does.
    EXPECT_TRUE(ends.empty());

    script.Key(At(0.01), KeyCode::Return);
    Run();
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Name:Zo"}));
    EXPECT_EQ(f->textComponent->GetText(), "Zo") << "no caret once the edit ends";
}

TEST_F(TextEntryTest, OneFieldHasTheKeyboardAndATouchElsewhereEndsTheEdit) {
    InputField* a = Field("A", {0, 300});  // 150 px above the centre
    InputField* b = Field("B", {0, -300});
    Run();
    // Canvas units are half a pixel here, so 300 units are 150 px, and y points up: 630 hits A and
    // 330 hits B.
    script.Tap(At(0.01), {270, 480 + 150});
    Run();
    ASSERT_TRUE(a->isFocused());
    script.Tap(At(0.01), {270, 480 - 150});
    Run();
    EXPECT_FALSE(a->isFocused());
    EXPECT_TRUE(b->isFocused());
    script.Text(At(0.01), "x");
    Run();
    EXPECT_EQ(a->text, "");
    EXPECT_EQ(b->text, "x");

    script.Tap(At(0.01), {40, 40});  // empty corner
    Run();
    EXPECT_FALSE(b->isFocused());
    // A reports the end of its edit although nothing was typed into it. The tap on B both ended
    // that edit and started the next.
    EXPECT_EQ(ends, (std::vector<std::string>{"A:", "B:x"}));

    // Set from code: cut to the limit, told once, not again for the same text.
    b->characterLimit = 3;
    // The field held "x", so the cut text "abc" is a change and is reported. The second call gives
    // the same text and stays silent.
    b->SetText("abcdef");
    b->SetText("abc");
    EXPECT_EQ(b->text, "abc");
    EXPECT_EQ(changes.back(), "B:abc");
    EXPECT_EQ(std::count(changes.begin(), changes.end(), "B:abc"), 1);
}

TEST(ScriptedTextTest, TypedTextIsTheRestOfTheLineAndEditingKeysAreNamed) {
    InputScript script;
    std::string error;
    // A # begins a comment after a key command but belongs to the text after a text command, where
    // spaces are kept as well.
    ASSERT_TRUE(ScriptedInput::Parse("0.1 text Ada #1 L\n0.2 key backspace\n0.3 key return # done\n", 540, 960, script, error))
        << error;
    Input::Reset();
    script.Pump(0.15);
    Input::BeginFrame();
    EXPECT_EQ(Input::inputString(), "Ada #1 L");
    script.Pump(0.25);
    Input::BeginFrame();
    EXPECT_EQ(Input::inputString(), "") << "typed text lasts one frame";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
    script.Pump(0.35);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    Input::Reset();

    for (const char* bad : {"0 text", "0 key enter"}) {
        InputScript s;
        EXPECT_FALSE(ScriptedInput::Parse(bad, 540, 960, s, error)) << bad;
        EXPECT_TRUE(s.Finished()) << bad;
    }
}

TEST_F(TextEntryTest, ALabelShrinksToItsBoxButNotBelowTheSmallestSizeAndGrowsBackForShortText) {
    auto* go = GameObject::Create("Label", canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta({300, 100});
    auto* text = go->AddComponent<Text>();
    // Without wrapping, the preferred width is that of the whole line, which is what has to fit
    // into the 300 units.
    text->wrap = false;
    text->fontSize = 80;
    text->SetText("Hi");
    auto* fit = go->AddComponent<TextFit>();
    // No engine frame runs in this test, so the canvas is updated by hand before the first fit.
    Canvas::UpdateAll();
    EXPECT_EQ(fit->Fit(), 80) << "short text keeps the template's size";

    text->SetText("Enjoying Marrowick?");
    const int fitted = fit->Fit();
    EXPECT_LT(fitted, 80);
    EXPECT_GE(fitted, 48);
    // At the smallest size the text may still be wider than the box, so the width is checked only
    // above it. The half unit is a tolerance.
    if (fitted > 48) {
        EXPECT_LE(text->PreferredSize().x, 300.5f);
    }

    text->SetText(std::string(60, 'W'));
    EXPECT_EQ(fit->Fit(), 48) << "never below 24 px on the reference screen";
    // The fit has to start again from the template's 80, not from the 48 it reached last, or a
    // label would stay small after one long text.
    text->SetText("Hi");
    EXPECT_EQ(fit->Fit(), 80);
}

}  // namespace
