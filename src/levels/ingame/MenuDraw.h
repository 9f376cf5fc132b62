#pragma once
// The drawing screen.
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

class MenuDraw : public MenuItem {
public:
    BasicEvent* ActiveDrawModule = nullptr;
    BasicEvent* DeactiveDrawModule = nullptr;
    BoolEvent* EraseButtonEvent = nullptr;
    engine::Ref<engine::Text> LevelInfo;
    engine::Ref<engine::Text> InfoContent;
    RoundInfo* roundInfo = nullptr;
    engine::Ref<engine::Button> HintButton;
    engine::Ref<engine::GameObject> BackButton;
    engine::Ref<engine::GameObject> EraseButton;
    engine::Ref<engine::GameObject> SaveButton;
    engine::Ref<engine::GameObject> Countdown;  // the countdown widget's object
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
    bool correct_ = false;  // a correct guess in this session
    bool locked_ = false;   // the level has been won
    bool toastShown_ = false;
    int attempt_ = 0;
    bool HasDrawing();
    static bool VideoReady();  // the mediation holds a loaded rewarded video
    engine::Ref<DrawController> drawing_;
};

}  // namespace Marrowick
