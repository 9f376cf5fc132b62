#pragma once
// The speech bubble of the drawing screen: the level's prompt, the classifier's guesses in
// varied phrasings, an advice when the same wrong guess keeps coming back, a cheer when it
// is right, and back to the prompt five seconds after a wrong guess.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Marrowick {
class RoundInfo;

class PredictionDialog : public engine::Behaviour {
public:
    static constexpr int MAX_DUB = 5;
    static constexpr int MAX_LOG_TIMER = 5;

    engine::Ref<engine::Text> predictionText;   // the label inside the bubble
    engine::Ref<engine::RectTransform> bubble;  // rebuilt after each text; default: this object's rect
    RoundInfo* roundInfo = nullptr;
    std::string defaultText;
    std::string itemName;
    int countDub = 0;
    engine::RoutineHandle resetHandle;

    void OnEnable() override;
    void OnDisable() override;

    void ResetText();
    void SetText(const std::string& text);
    void OnPredictionNameResponse(std::string name, bool isCorrect);
    std::string GetCorrectText() const;
    std::string GetGuessingText() const;
    std::string GetAdviceText() const;

    // What the bubble shows now.
    const std::string& CurrentText() const { return shown_; }
    bool IsResetPending() const { return static_cast<bool>(resetHandle) && IsRoutineRunning(resetHandle); }

    // "GUESS_ITEM_APPLE": the item as a guess line says it ("an apple", "ein Apfel").
    static std::string GuessTextKey(const std::string& name);
    // The guess form of a name; its bare display name (and a warning) when the language lacks it.
    static std::string GuessText(const std::string& name);

private:
    engine::Routine ResetTextProgress();
    void StopReset();
    std::string shown_;
    bool subscribed_ = false;
};

}  // namespace Marrowick
