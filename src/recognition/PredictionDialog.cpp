/*
 * Shows one text at a time in the bubble and decides which one from the guesses that arrive
 * through the guess hub. Enabling builds the prompt and subscribes; each answer then cancels the
 * running timer, picks a phrase and fills in the guessed name. A wrong answer starts a new timer
 * that brings the prompt back, while a right one leaves its cheer standing. Every text passes
 * through SetText, which also refits the bubble.
 */
#include "recognition/PredictionDialog.h"

#include <cctype>
#include <random>

#include "core/Logger.h"
#include "drawing/Seams.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "core/events/EventListener.h"
#include "ui/Localization.h"

namespace Marrowick {

namespace {
// One generator for the phrase pickers, seeded on first use.
std::mt19937& Rng() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}
// Uniform in [1, exclusiveMax).
int Draw(int exclusiveMax) { return std::uniform_int_distribution<int>(1, exclusiveMax - 1)(Rng()); }

// Compares byte by byte, so names of different byte length never match. The cast is needed because
// tolower is undefined for negative char values.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::string PredictionDialog::GuessTextKey(const std::string& name) { return "GUESS_" + RoundInfo::ItemTextKey(name); }

std::string PredictionDialog::GuessText(const std::string& name) {
    const std::string key = GuessTextKey(name);
    std::string text = Localization::GetTextWithID(key);
    // A lookup that returns its own key is taken to mean that the language has no such text.
    if (text != key) return text;
    Quillfen::Utilities::Logger::Warning("no text for " + key + ", showing the bare item name", "[AIGUESSING]");
    return Localization::GetTextWithID(RoundInfo::ItemTextKey(name));
}

void PredictionDialog::OnEnable() {
    std::string prefixed;
    try {
        if (roundInfo) prefixed = roundInfo->GetCurrentItemNameWithPrefix();
    } catch (const std::exception& e) {
        Quillfen::Utilities::Logger::Error(e.what(), "[AIGUESSING]");  // no level yet: a prompt without a name
    }
    // Rebuilt on each enable, so a changed level or language shows up once the dialog is enabled
    // again.
    defaultText = Localization::Format(Localization::GetTextWithID("UI_DRAW"),
                                       "<color=#FC3B3B>" + prefixed + "</color>");
    SetText(defaultText);
    // The flag prevents a second subscription, which would handle each guess twice. Without a hub
    // the dialog stays unsubscribed until it is next enabled.
    if (auto* hub = AIGuessing::EventListener::Instance(); hub && !subscribed_) {
        hub->OnPredictionReturn.Add(this, &PredictionDialog::OnPredictionNameResponse);
        subscribed_ = true;
    }
}

void PredictionDialog::OnDisable() {
    if (auto* hub = AIGuessing::EventListener::Instance(); hub && subscribed_)
        hub->OnPredictionReturn.Remove(this, &PredictionDialog::OnPredictionNameResponse);
    // Cleared even when the hub is already gone, so that the next enable can subscribe to a new
    // one.
    subscribed_ = false;
}

void PredictionDialog::ResetText() { SetText(defaultText); }

void PredictionDialog::SetText(const std::string& text) {
    // Kept apart from the label, so CurrentText works while no label is attached.
    shown_ = text;
    if (predictionText) predictionText->SetText(text);
    engine::RectTransform* rect = bubble ? bubble.Get() : dynamic_cast<engine::RectTransform*>(transform());
    if (rect) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

// The limit is exclusive and numbering starts at 1: a limit of 6 picks texts 1 to 5. It must be at
// least 2, or the range would be empty. The two pickers below follow the same rule.
std::string PredictionDialog::GetCorrectText() const {
    return Localization::GetTextWithID(Localization::NumberedKey("AI_TEXT_BINGO_", Draw(GameSettings::MAX_CORRECT_TEXTS)));
}
std::string PredictionDialog::GetGuessingText() const {
    return Localization::GetTextWithID(Localization::NumberedKey("AI_TEXT_", Draw(GameSettings::MAX_AI_TEXTS)));
}
std::string PredictionDialog::GetAdviceText() const {
    return Localization::GetTextWithID(Localization::NumberedKey("AI_ADVICE_", Draw(GameSettings::MAX_AI_ADVICE)));
}

void PredictionDialog::StopReset() {
    if (resetHandle) StopRoutine(resetHandle);
    resetHandle = {};
}

// Correctness is judged by comparing the name with the current display name; the flag sent along
// is not used. TensorModel sends that display name when its label matches.
void PredictionDialog::OnPredictionNameResponse(std::string name, bool) {
    StopReset();
    std::string format;
    const std::string current = roundInfo ? roundInfo->GetCurrentItemName() : std::string();
    if (EqualsIgnoreCase(name, current)) {
        Seams::PlayEffect(SoundIDs::SFX_RIGHT);
        format = GetCorrectText();
    } else {
        // Started before the repeat check, so an advice gives way to the prompt as well.
        resetHandle = StartRoutine(ResetTextProgress());
        if (name == itemName) {
            ++countDub;
            // The first "cat" sets the count to 0 and each repeat adds one, so the sixth in a row
            // reaches 5 and gets advice. Later repeats do too, until a different wrong name
            // arrives; a right guess leaves the count alone.
            if (countDub > MAX_DUB - 1) {
                Seams::PlayEffect(SoundIDs::SFX_WRONG);
                SetText(GetAdviceText());
                return;
            }
        } else {
            itemName = name;
            countDub = 0;
        }
        Seams::PlayEffect(SoundIDs::SFX_GUESS);
        format = GetGuessingText();
    }
    SetText(Localization::Format(format, GuessText(name)));
}

engine::Routine PredictionDialog::ResetTextProgress() {
    for (int i = 0; i < MAX_LOG_TIMER; ++i) co_await engine::WaitForSeconds{1};
    SetText(defaultText);
    // Cleared so that StopReset doesn't try to stop a routine that has finished.
    resetHandle = {};
}

}  // namespace Marrowick
