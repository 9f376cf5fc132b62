/*
 * Drives the show and hide cycle shared by menus and popups. With an animator, a trigger starts
 * the animation and its events call the notification methods; without one, they are called
 * directly, start before end.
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
    // An animator assigned beforehand is kept.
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

void MenuItem::OnStartPlayingAnimShow() {
    if (pushMenuEvent) pushMenuEvent->Raise(GetMenuType());
}

// This clears the flag that PlayShowAnimation set, so an override that skips the base leaves the
// item in transition.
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
