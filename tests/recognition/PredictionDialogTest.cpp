/*
 * Checks the speech bubble that reacts to the classifier's guesses. An answer goes through the hub
 * to the dialog, which picks a text key, fills in the item's name and shows the result: a phrasing
 * for a wrong guess, advice when the same wrong guess keeps coming, a cheer for the right one. A
 * wrong guess also starts a timer that brings the drawing prompt back. The text source is replaced
 * by one that leaves the key visible, so tests can tell which line was chosen.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "core/events/EventListener.h"
#include "recognition/PredictionDialog.h"
#include "ui/Localization.h"

using namespace Marrowick;

namespace {

// Texts that show which key was used: "<KEY>|{0}". No guess forms (GUESS_ITEM_*): the key comes back.
std::string Lookup(const std::string& key) {
    if (key == "UI_DRAW") return "Draw {0}!";
    // Getting the key itself back means that there is no such text, so the dialog falls back to
    // the item's display name.
    if (key.rfind("GUESS_ITEM_", 0) == 0) return key;
    if (key.rfind("ITEM_", 0) == 0) return "name of " + key;
    if (key.rfind("AI_ADVICE_", 0) == 0) return key + "|{0}";
    return key + "|{0}";
}

class PredictionDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localization::SetTextSource(Lookup);
        // The fourth field is the English article, which ends up in front of the item's name in
        // the prompt.
        GameSettings::Levels = std::vector<LevelInfoParams>{{"alarm clock", "", "", "an"}};
        round.currentLevel = 0;
        engine_ = std::make_unique<engine::Engine>();
        hub = engine::GameObject::Create("Hub")->AddComponent<AIGuessing::EventListener>();
        auto* go = engine::GameObject::Create("Bubble");
        go->AddComponent<engine::RectTransform>();
        dialog = go->AddComponent<PredictionDialog>();
        // Enabling subscribes to the hub and builds the prompt from the round, so the dialog is
        // switched off until roundInfo is set.
        dialog->SetEnabled(false);
        dialog->roundInfo = &round;
        dialog->SetEnabled(true);
    }
    void TearDown() override {
        // The engine goes first, while the text source and levels that its components use are
        // still in place.
        engine_.reset();
        Localization::SetTextSource(nullptr);
        GameSettings::Levels.reset();
        engine::Preferences::CloseInstance();
    }
    void Answer(const std::string& name) { hub->DispatchPredictionReturn(name, false); }
    // The key part of what the bubble shows ("AI_TEXT_07", "AI_ADVICE_02", ...).
    std::string ShownKey() const {
        const std::string& t = dialog->CurrentText();
        // A text without '|' comes back whole, since find then gives npos.
        return t.substr(0, t.find('|'));
    }
    void Wait(float seconds) {
        // The small allowance keeps rounding in the sum of 0.1 steps from adding one step too
        // many.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) engine_->Step(0.1f);
    }

    // Declared before the engine, so the data folders outlive it.
    engine::ScopedDataRoots roots;
    std::unique_ptr<engine::Engine> engine_;
    AIGuessing::EventListener* hub = nullptr;
    PredictionDialog* dialog = nullptr;
    RoundInfo round;
};

}  // namespace

TEST_F(PredictionDialogTest, PromptNamesTheItemInColour) {
    // English article, then the item's text, from the same source as the prompt.
    EXPECT_EQ(dialog->defaultText, "Draw <color=#FC3B3B>an name of ITEM_ALARM_CLOCK</color>!");
    EXPECT_EQ(dialog->CurrentText(), dialog->defaultText);
}

TEST_F(PredictionDialogTest, GuessPhrasingsNameTheGuessThroughItsItemKey) {
    const std::regex phrasing("AI_TEXT_(0[1-9]|1[0-8])\\|name of ITEM_HOT_DOG");
    // Any of the phrasings 01 to 18 may come up, so a single answer would prove little.
    for (int i = 0; i < 40; ++i) {
        // Forgetting the last guess makes each answer a new one; otherwise the sixth "hot dog"
        // would bring advice.
        dialog->itemName.clear();
        Answer("hot dog");
        EXPECT_TRUE(std::regex_match(dialog->CurrentText(), phrasing)) << dialog->CurrentText();
    }
    EXPECT_EQ(Localization::NumberedKey("AI_TEXT_", 7), "AI_TEXT_07");
    EXPECT_EQ(RoundInfo::ItemTextKey("alarm clock"), "ITEM_ALARM_CLOCK");
}

TEST_F(PredictionDialogTest, AdviceAfterFiveShowingsOfTheSameWrongGuess) {
    struct Case {
        std::vector<std::string> answers;
        std::vector<bool> advice;  // per answer
    };
    // countDub counts repeats, not showings. The first "cup" leaves it at 0, the sixth brings it
    // to 5, and from there advice is shown. In the second case "hat" breaks the run, so the last
    // two cups only reach 1.
    const Case cases[] = {
        {{"cup", "cup", "cup", "cup", "cup", "cup", "cup"}, {false, false, false, false, false, true, true}},
        {{"cup", "cup", "hat", "cup", "cup"}, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        dialog->itemName.clear();
        dialog->countDub = 0;
        for (size_t i = 0; i < c.answers.size(); ++i) {
            Answer(c.answers[i]);
            const bool isAdvice = ShownKey().rfind("AI_ADVICE_0", 0) == 0;
            EXPECT_EQ(isAdvice, c.advice[i]) << "answer " << i << ": " << dialog->CurrentText();
            // Advice keeps its raw "{0}", because it speaks about drawing and not about the guess.
            if (isAdvice) EXPECT_EQ(dialog->CurrentText().find("name of"), std::string::npos) << "shown unformatted";
            else EXPECT_EQ(ShownKey().rfind("AI_TEXT_", 0), 0u);
        }
    }
}

TEST_F(PredictionDialogTest, RightGuessCheersAndStays) {
    // Six equal guesses leave countDub at 5 and a reset pending, so the checks below show what the
    // right guess does to both.
    for (int i = 0; i < 6; ++i) Answer("cup");
    ASSERT_EQ(ShownKey().rfind("AI_ADVICE_", 0), 0u);
    hub->DispatchPredictionReturn("Alarm Clock", true);  // the name as the classifier writes it
    EXPECT_TRUE(std::regex_match(dialog->CurrentText(), std::regex("AI_TEXT_BINGO_0[12]\\|name of ITEM_ALARM_CLOCK")))
        << dialog->CurrentText();
    EXPECT_EQ(dialog->countDub, 5) << "a right guess leaves the run alone";
    EXPECT_EQ(dialog->itemName, "cup");
    EXPECT_FALSE(dialog->IsResetPending());
    // Eight seconds is well past the five after which a wrong guess would give way to the prompt.
    Wait(8);
    EXPECT_EQ(ShownKey().rfind("AI_TEXT_BINGO_", 0), 0u) << "the cheer stays";
}

TEST_F(PredictionDialogTest, BackToThePromptFiveSecondsAfterTheLastWrongGuess) {
    Answer("cup");
    Wait(3);
    EXPECT_NE(dialog->CurrentText(), dialog->defaultText);
    // This guess comes at 3 s, so the reset moves from 5 s to 8 s. The checks fall at 7.5 s and
    // 8.5 s, one on each side.
    Answer("hat");  // restarts the five seconds
    Wait(4.5f);
    EXPECT_EQ(ShownKey().rfind("AI_TEXT_", 0), 0u) << "3 + 4.5 s: still the second guess";
    Wait(1);
    EXPECT_EQ(dialog->CurrentText(), dialog->defaultText);
    EXPECT_FALSE(dialog->IsResetPending());
}

TEST_F(PredictionDialogTest, DisabledDialogHearsNothingAndReEnablingKeepsTheRun) {
    Answer("cup");
    Answer("cup");
    dialog->SetEnabled(false);
    Answer("hat");
    EXPECT_EQ(dialog->itemName, "cup");
    // Enabling again shows the prompt but keeps itemName and countDub: two cups are one repeat, so
    // the count is still 1.
    dialog->SetEnabled(true);
    EXPECT_EQ(dialog->CurrentText(), dialog->defaultText);
    EXPECT_EQ(dialog->countDub, 1);
    EXPECT_EQ(hub->OnPredictionReturn.Count(), 1u) << "subscribed once";
}

TEST_F(PredictionDialogTest, BubbleSizeFollowsItsText) {
    // Bubble: a layout group with margins around the label, fitted to its preferred size.
    auto* go = engine::GameObject::Create("SizedBubble");
    auto* rect = go->AddComponent<engine::RectTransform>();
    auto* group = go->AddComponent<engine::HorizontalLayoutGroup>();
    group->padding = {20, 20, 10, 10};
    // The group must control its child's size, so that the label's preferred size plus the margins
    // becomes the size of the bubble.
    group->childControlWidth = group->childControlHeight = true;
    auto* fitter = go->AddComponent<engine::ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    auto* labelGo = engine::GameObject::Create("Label", go->transform());
    labelGo->AddComponent<engine::RectTransform>();
    auto* label = labelGo->AddComponent<engine::Text>();
    // Without wrapping, longer text can only make the label wider, which is why the height is
    // expected to stay the same.
    label->wrap = false;
    auto* sized = go->AddComponent<PredictionDialog>();
    sized->SetEnabled(false);
    sized->roundInfo = &round;
    sized->predictionText = label;
    sized->bubble = rect;
    sized->SetEnabled(true);

    sized->SetText("Hm?");
    // Read with no engine step in between: SetText has to redo the layout itself, or the bubble
    // would have the old size for a frame.
    const engine::Vector2 small = rect->sizeDelta();
    EXPECT_EQ(label->GetText(), "Hm?");
    sized->SetText("Is it a very, very long and winding garden hose?");
    const engine::Vector2 large = rect->sizeDelta();
    // The left and right margins alone make 20 + 20 = 40.
    EXPECT_GT(small.x, 40) << "margins plus text";
    EXPECT_GT(large.x, small.x * 3) << "the bubble widened with its text at once";
    EXPECT_NEAR(large.y, small.y, 1.0f);
}

TEST_F(PredictionDialogTest, GuessLinesUseTheItemsGuessForm) {
    Localization::SetTextSource([](const std::string& key) -> std::string {
        if (key == "GUESS_ITEM_ALARM_CLOCK") return "an alarm clock";
        if (key == "AI_TEXT_BINGO_01" || key == "AI_TEXT_BINGO_02") return "Yes! It's {0}!";
        return Lookup(key);
    });
    // Answer passes false for correct, yet the cheer appears: a name that matches the round's item
    // is enough.
    Answer("alarm clock");
    EXPECT_EQ(dialog->CurrentText(), "Yes! It's an alarm clock!");
    // A language without the guess form shows the bare display name.
    dialog->itemName.clear();
    Answer("hot dog");
    EXPECT_TRUE(std::regex_match(dialog->CurrentText(), std::regex("AI_TEXT_\\d\\d\\|name of ITEM_HOT_DOG")))
        << dialog->CurrentText();
}
