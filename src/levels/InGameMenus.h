#pragma once
// One level on screen: the in-game menu (the scene with its character, a heart per
// showing after the first), the drawing screen, the header, the win overlay and the
// game scene's handler that gates the win (one per attempt) and opens the result screen.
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

class InGameCanvasHandler : public engine::Behaviour {
public:
    engine::GameObject* CanvasIG = nullptr;
    engine::Animator* IGAnimator = nullptr;
    StringEvent* CinematicEvent = nullptr;
    BasicEvent* SwitchCamera = nullptr;
    BasicEvent* EndProgressEvent = nullptr;
    engine::Transform* finalItem = nullptr;
    RoundInfo* roundInfo = nullptr;

    void Awake() override;
    void OnResultRaise(bool result);
    void OnItemRequested(void* item);
    void ShowAnimation(const std::string& trigger);
    void OnEndAnimation();
    void OnEndEntranceAnimation();
    const std::string& LastTrigger() const { return lastTrigger_; }

private:
    void OnClipEnd(const std::string& state);
    std::string lastTrigger_;
    bool hooked_ = false;
};

class InGameMenu : public MenuItem {
public:
    BoolEvent* EraseEvent = nullptr;
    SaveGameData* gameData = nullptr;
    RoundInfo* roundInfo = nullptr;

    MenuType GetMenuType() override { return MenuType::MENU_INGAME; }
    void OnEnable() override;
    void OnDrawButtonPressed();
};

class MenuDraw : public MenuItem {
public:
    BasicEvent* ActiveDrawModule = nullptr;
    BasicEvent* DeactiveDrawModule = nullptr;
    BoolEvent* EraseButtonEvent = nullptr;
    engine::Text* LevelInfo = nullptr;
    engine::Text* InfoContent = nullptr;
    RoundInfo* roundInfo = nullptr;
    engine::Button* HintButton = nullptr;
    engine::GameObject* BackButton = nullptr;
    engine::GameObject* EraseButton = nullptr;
    engine::GameObject* SaveButton = nullptr;
    engine::GameObject* Countdown = nullptr;  // the countdown widget's object
    bool isBackPressed = false;

    MenuType GetMenuType() override { return MenuType::MENU_DRAW; }
    void OnEnable() override;
    void OnStartPlayingAnimShow() override;
    void OnEndPlayingAnimShow() override;
    void OnStartPlayingAnimHide() override;
    void OnMenuFocus() override;
    void OnMenuDefocus() override;
    void OnBackPressed() override;

    void UpdateContent();
    void OnRewardVideoLoaded();
    void OnEraseButtonPressed(bool eraseAll);
    void OnHintButtonPressed();
    // A tap on the grey hint button: says that no video is ready.
    void OnDisabledHintPressed();
    // The correct-guess channel: the countdown starts.
    void OnCorrectGuess();
    // The gated win: the screen stops taking back, erase and hint; the countdown goes.
    void OnWin(bool result);

    bool IsCountdownShowing() const;
    bool IsLocked() const { return locked_; }
    // Counts the drawing sessions (each show of this screen): a hint asked for in one is
    // never granted in another.
    int Attempt() const { return attempt_; }
    // The hint is offered only while a video is ready and something is drawn.
    void LateUpdate() override;

private:
    void ShowCountdown(bool show);
    void SetButtons(bool show);
    bool videoHooked_ = false;
    bool hintInfoHooked_ = false;
    bool correct_ = false;   // a correct guess in this session
    bool locked_ = false;    // the level has been won
    bool toastShown_ = false;
    int attempt_ = 0;
    bool HasDrawing();
    static bool VideoReady();  // the mediation holds a loaded rewarded video
    engine::Ref<DrawController> drawing_;
};

// The header above the menus: the main variant on home screens, the in-game one (with
// the pause button) on the in-game and drawing screens until the win.
class HUD : public engine::Behaviour {
public:
    engine::GameObject* MainHUD = nullptr;
    engine::GameObject* InGameHUD = nullptr;

    void OnPushMenuEvent(MenuType type);
    void OnResultRaise(bool result);
    void OnSettingButtonPressed();
    void OnPlusButtonPressed();
    void OnPauseButtonPressed();
};

class LevelHUD : public engine::Behaviour {
public:
    engine::Text* Level = nullptr;
    RoundInfo* roundInfo = nullptr;
    void OnEnable() override;
    void Update() override;

private:
    int shown_ = -1;
};

}  // namespace Marrowick
