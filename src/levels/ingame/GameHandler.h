#pragma once
// The game scene's handler: gates the win (one per attempt) and opens the result screen.
#include <functional>
#include <string>

#include "core/events/Channels.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/MenuItem.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace Marrowick {

class DrawController;
class RoundInfo;
class SaveGameData;

// In the game scene: hears the raw result channel (the countdown, the hint) and lets one
// win per attempt through on WinEvent; records the unlocked level at once; pushes the
// result screen at the end of the win sequence.
class GameHandler : public engine::Behaviour {
public:
    static GameHandler* Instance() { return instance_.Get(); }

    BasicEvent* SwitchCamera = nullptr;
    BoolEvent* WinEvent = nullptr;
    SaveGameData* gameData = nullptr;
    RoundInfo* roundInfo = nullptr;

    void Awake() override;
    void OnDestroy() override;
    // A new attempt (the in-game menu is shown): the next raise wins again.
    void StartAttempt() { won_ = false; }
    bool HasWon() const { return won_; }
    void OnResultRaise(bool result);
    void OnEndAnimationSequence();
    // The level's template could not be had: back to the main menu (nothing saved is touched).
    void OnLevelMissing();

private:
    static inline engine::Ref<GameHandler> instance_;
    bool won_ = false;
};

}  // namespace Marrowick
