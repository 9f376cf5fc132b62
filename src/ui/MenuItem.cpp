/*
 * Gives menus and popups their shared show and hide sequence. With an animator only a trigger is
 * set here, and the start and end methods have to be called from the animation; without one they
 * run back to back. isInMenuTransision goes up before either path and comes down in the end
 * methods, so an override that leaves out the base call keeps the screen marked as moving.
 */
#include "ui/MenuItem.h"

#include "engine/core/GameObject.h"
#include "ui/SoundSystem.h"
#include "ui/UIManager.h"

namespace Marrowick {

void PlayUISound(SoundIDs id) {
    if (SoundSystem* s = SoundSystem::Instance()) s->PlaySFX(id);
}

void MenuItem::Awake() {
    if (!animator) animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

void MenuItem::Start() { isStart = true; }

void MenuItem::PlayShowAnimation() {
    isInMenuTransision = true;
    if (animator) {
        animator->SetTrigger("Show");
        return;
    }
    OnStartPlayingAnimShow();
    OnEndPlayingAnimShow();
}

namespace {
// The sound a screen makes as it comes in: popups their own, the story its page, the main menu its tune.
void ShowCue(MenuType type) {
    SoundSystem* sound = SoundSystem::Instance();
    if (!sound) return;
    // The last branch compares enum values: a type at or above POPUP_NAME gets the popup sound.
    // The place of a new type in MenuType therefore decides its cue, unless it is named in an
    // earlier branch.
    if (type == MenuType::POPUP_UNLOCKED) sound->PlaySFX(SoundIDs::SFX_UNLOCK);
    else if (type == MenuType::MENU_CINEMATIC) sound->PlaySFX(SoundIDs::SFX_CINEMATIC);
    else if (type == MenuType::MENU_MAIN) sound->PlayEpisodeMusic(1);
    else if (static_cast<int>(type) >= static_cast<int>(MenuType::POPUP_NAME)) sound->PlaySFX(SoundIDs::SFX_POPUP_OPEN);
}
}  // namespace

void MenuItem::OnStartPlayingAnimShow() {
    if (pushMenuEvent) pushMenuEvent->Raise(GetMenuType());
    // MENU_DEFAULT means that no type was registered, and the item's own type is used instead.
    ShowCue(registeredType != MenuType::MENU_DEFAULT ? registeredType : GetMenuType());
}

void MenuItem::OnEndPlayingAnimShow() { isInMenuTransision = false; }

void MenuItem::PlayHideAnimation() {
    isInMenuTransision = true;
    if (animator) {
        animator->SetTrigger("Hide");
        return;
    }
    OnStartPlayingAnimHide();
    OnEndPlayingAnimHide();
}

void MenuItem::OnStartPlayingAnimHide() {
    if (popMenuEvent) popMenuEvent->Raise(GetMenuType());
}

void MenuItem::OnEndPlayingAnimHide() { isInMenuTransision = false; }

void PopupItem::OnCloseButton() {
    PlayUISound(SoundIDs::SFX_BACK);
    if (UIManager* ui = UIManager::Instance()) ui->PopPopup(false, {});
}

}  // namespace Marrowick
