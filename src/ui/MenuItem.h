#pragma once
// The base of every full-screen menu and popup. The manager (UIManager) shows and
// hides it; its show and hide animations report their start and end through the
// four notification methods, which templates call from animation events.
#include <functional>

#include "core/events/Channels.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "core/MenuType.h"
#include "ui/SoundIDs.h"

namespace Marrowick {

// The three layers of the interface canvas.
enum class MenuPosition : int { BACKGROUND = 0, FOREGROUND = 1, OVERLAY = 2 };

class MenuItem : public engine::Behaviour {
public:
    bool isInMenuTransision = false;  // (spelled so) true while a show or hide animation runs
    engine::Ref<engine::Animator> animator;
    MenuTypeEvent* pushMenuEvent = nullptr;
    MenuTypeEvent* popMenuEvent = nullptr;
    bool isStart = false;
    // The type the manager created this instance for (one template may serve two types).
    MenuType registeredType = MenuType::MENU_DEFAULT;

    bool IsStart() const { return isStart; }

    // The on-creation hook takes the item's own animation controller; the first-frame
    // hook sets isStart. Subclasses that override them call the base first.
    void Awake() override;
    void Start() override;

    virtual bool IsInAnimation() { return isInMenuTransision; }
    virtual MenuType GetMenuType() { return MenuType::MENU_DEFAULT; }
    virtual void SetPushMenuEvent(MenuTypeEvent* channel) { pushMenuEvent = channel; }
    virtual void SetPopMenuEvent(MenuTypeEvent* channel) { popMenuEvent = channel; }
    // Without an animation controller the show (hide) starts and ends at once, so a
    // push of a plain item still completes.
    virtual void PlayShowAnimation();
    virtual void OnStartPlayingAnimShow();
    virtual void OnEndPlayingAnimShow();
    virtual void PlayHideAnimation();
    virtual void OnStartPlayingAnimHide();
    virtual void OnEndPlayingAnimHide();
    virtual void OnMenuFocus() {}
    virtual void OnMenuDefocus() {}
    virtual void OnBackPressed() {}
};

class PopupItem : public MenuItem {
public:
    // SFX_BACK, then the popup stack's pop without destroying.
    virtual void OnCloseButton();
    void OnBackPressed() override { OnCloseButton(); }
};

// A popup that reports the type it is registered under (for popups of other
// subsystems not built yet, and for tests).
class GenericPopup : public PopupItem {
public:
    MenuType menuType = MenuType::MENU_DEFAULT;
    MenuType GetMenuType() override { return menuType; }
};

// A menu that reports the type it is registered under (placeholders).
class GenericMenu : public MenuItem {
public:
    MenuType menuType = MenuType::MENU_DEFAULT;
    MenuType GetMenuType() override { return menuType; }
};

// Plays a sound effect of the sound system when one exists.
void PlayUISound(SoundIDs id);

}  // namespace Marrowick
