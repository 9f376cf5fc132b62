/*
 * Runs the result screen after a win. OnEnable fills in the texts, the button row and the palette;
 * the end of the show animation plays the win sound, raises the drawing and rating events and
 * records the unlocked level. Home and next advance the level index in roundInfo before they
 * change menus, while replay leaves it alone. These three share isButtonPressed as a latch against
 * a second press, which OnEnable clears again. Level indexes count from 0, but LevelSpawner and
 * the unlocked count take index + 1.
 */
#include "levels/ResultMenu.h"

#include <functional>
#include <memory>

#include <random>

#include "core/Logger.h"
#include "core/OfflineData.h"
#include "drawing/ColorPicker.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "core/GameSettings.h"
#include "levels/LevelSpawner.h"
#include "progress/RoundInfo.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"
#include "services/CrossPromo.h"
#include "services/TrackingManager.h"
#include "ui/Localization.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;

namespace {
// One generator for the whole process, seeded on the first call.
std::mt19937& Random() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}
int RandomBetween(int lo, int hiInclusive) { return std::uniform_int_distribution<int>(lo, hiInclusive)(Random()); }

// Tolerates an unset object and skips SetActive when the state already matches.
void Show(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
// Without a Transition the callback runs at once, so menu changes placed inside it still happen,
// just without the fade.
void FadeIn(std::function<void()> done) {
    if (Transition* t = Transition::Instance()) t->TriggerTransitionIn(std::move(done));
    else if (done) done();
}
void FadeOut() {
    if (Transition* t = Transition::Instance()) t->TriggerTransitionOut();
}
// An absent level list counts as 0 levels, so home and next then treat the current level as the
// last one.
int LevelCount() { return GameSettings::Levels ? static_cast<int>(GameSettings::Levels->size()) : 0; }
bool LoggedIn() {
    auto& has = UIManagerHooks::Get().hasFacebookToken;
    return has && has();
}
}  // namespace

ResultMenuHooks& ResultMenuHooks::Get() {
    static ResultMenuHooks hooks;
    return hooks;
}

// Index 6 gives 6 % 3 = 0, share; index 8 gives 2, cross-promotion. The remainder 1 depends on the
// login: index 4 is below 5 and gives cross-promotion, while index 7 gives the save offer to a
// player who is not logged in and cross-promotion to one who is.
int ResultMenu::ButtonRowFor(int levelIndex, bool loggedIn) {
    switch (levelIndex % 3) {
        case 0: return 0;
        case 2: return 2;
        default: return loggedIn || levelIndex < 5 ? 2 : 1;
    }
}

void ResultMenu::InitRenderImages() {
    if (!renderTexture) return;
    for (engine::RawImage* image : {bigImage, smallImage}) {
        // An image that already has a texture is left alone, so repeated OnEnable calls don't size
        // it again.
        if (!image || image->texture) continue;
        image->texture = renderTexture;
        if (auto* rt = image->rectTransform()) {
            const float h = rt->sizeDelta().y;
            // Keeps the laid-out height and derives the width from the texture's proportions:
            // height 400 with a 1080 x 1920 texture gives 400 * 1080 / 1920 = 225.
            rt->SetSizeDelta({h * renderTexture->Width() / static_cast<float>(renderTexture->Height()), h});
        }
    }
}

void ResultMenu::OnEnable() {
    InitRenderImages();
    if (otherImage && otherTexture && !otherImage->texture) otherImage->texture = otherTexture;
    // Each showing starts over: the first share press opens the popup again.
    isShowPopupShare = false;
    TrackingManager::SendEvent("reach_result_screen");
    Show(ResultDialog, true);
    if (picture && roundInfo) picture->texture = roundInfo->ShareImage;
    isButtonPressed = false;
    // Both bounds are inclusive, so the highest phrase number used is MAX_ENDING_PHRASE - 1.
    if (ResultPhrase)
        ResultPhrase->SetText(Localization::GetTextWithID(
            Localization::NumberedKey("ENDING_PHRASE_", RandomBetween(1, GameSettings::MAX_ENDING_PHRASE - 1))));
    // The made-up player's name is looked up first, then put into the translated title; both
    // labels get the same text, so they can't name different players.
    const std::string title = Localization::Format(
        Localization::LineBreaks(Localization::GetTextWithID("UI_OTHER_DRAWING")),
        {Localization::GetTextWithID(Localization::NumberedKey("FAKE_USER_", RandomBetween(1, 17)))});
    if (OtherTitle_01) OtherTitle_01->SetText(title);
    if (OtherTitle_02) OtherTitle_02->SetText(title);
    const int index = roundInfo ? roundInfo->CurrentLevel() : 0;
    int row = ButtonRowFor(index, LoggedIn());
    // The cross-promotion slot shows only with something in it; else share keeps the row whole.
    if (row == 2) {
        auto& promo = ResultMenuHooks::Get().hasCrossPromo;
        const CrossPromo* cp = CrossPromo::Instance();
        // A hook that is set decides alone; the CrossPromo service is asked only when there is no
        // hook.
        const bool hasPromo = promo ? promo()
                                    : cp && cp->IsEnableCP() && (cp->HasCrossPromo() || cp->HasDefaultCrossPromo());
        if (!hasPromo) row = 0;
    }
    // Exactly one row value holds at this point, so one of the three groups is shown and the other
    // two are hidden.
    Show(objShare, row == 0);
    Show(objSave, row == 1);
    Show(crossPromoButton, row == 2);
    if (row == 1) TrackingManager::SendEvent("save_data_offer");
    ShowUnlocked();
    FillPalette();
    ShowCardLook();
}

void ResultMenu::ShowCardLook() {
    if (imgBg) imgBg->color = cardColor;
    if (imgHead && headSprite) imgHead->SetSprite(headSprite);
    if (imgAvata && avatarSprite) imgAvata->SetSprite(avatarSprite);
    Show(objMoney, true);
    Show(badge, true);
}

void ResultMenu::OnDisable() { Show(ResultDialog, false); }

void ResultMenu::ShowUnlocked() {
    // The unlocked number is capped at the level count: 45 unlocked with 40 levels reads "40 /
    // 40".
    if (UnlockedCount && gameData)
        UnlockedCount->SetText(std::to_string(std::min(gameData->LevelsUnlock(), LevelCount())) + " / " +
                               std::to_string(LevelCount()));
}

void ResultMenu::FillPalette() {
    if (!shopData) return;
    const int n = shopData->ColorPickerCount();
    for (size_t i = 0; i < palette.size(); ++i) {
        PaletteItem* slot = palette[i];
        if (!slot) continue;
        const int index = static_cast<int>(i);
        // Slots past the shop's colour count get no item: with 5 colours, slot 5 and later are
        // locked and keep their previous colour and texture.
        const ColorItem* c = index < n ? shopData->GetColorItemFromPickerIndex(index) : nullptr;
        slot->SetLock(!c);
        if (!c) continue;
        slot->SetColor(c->color);
        // A colour without a texture name clears the slot's texture, so none is left over from an
        // earlier fill.
        slot->SetTexture(c->texture.empty() ? nullptr : engine::GfxAssets::FindTexture(c->texture));
    }
}

void ResultMenu::OnStartPlayingAnimShow() {
    MenuItem::OnStartPlayingAnimShow();
    if (ActiveCameraRenderTexture) ActiveCameraRenderTexture->Raise(true);
}

void ResultMenu::OnEndPlayingAnimShow() {
    MenuItem::OnEndPlayingAnimShow();
    CheckCrossPromo();
    PlayUISound(SoundIDs::SFX_WIN);
    std::string name;
    // A failed lookup is logged and leaves the name empty, which skips the drawing event below but
    // lets the rest of the win steps run.
    try {
        name = roundInfo ? roundInfo->GetCurrentItemName() : "";
    } catch (const std::exception& e) {
        Logger::Error(e.what(), "[ResultMenu]");
    }
    if (OtherDrawingEvent && !name.empty()) OtherDrawingEvent->Raise(name);
    if (completedParticle) completedParticle->Play();
    const int index = roundInfo ? roundInfo->CurrentLevel() : 0;
    const int number = index + 1;
    // Compares the one-based number, so the offer comes at index 8. The stored flag is set before
    // the event is raised, so the offer isn't repeated on a later win of that level.
    if (number == RATE_LEVEL_SHOWING && !OfflineData::GetBool(SHOWING_RATE_ONE_TIME, false)) {
        TrackingManager::SendEvent("rate_showing", std::to_string(index));
        OfflineData::SetBool(SHOWING_RATE_ONE_TIME, true);
        if (rateEvent) rateEvent->Raise();
    }
    // Only ever raises the stored value, so winning an old level again doesn't take away later
    // ones. The label is refreshed afterwards because OnEnable may have written it with the lower
    // count.
    if (gameData && gameData->LevelsUnlock() < number) gameData->LevelsUnlock(number);
    ShowUnlocked();
}

void ResultMenu::OnStartPlayingAnimHide() {
    MenuItem::OnStartPlayingAnimHide();
    if (ActiveCameraRenderTexture) ActiveCameraRenderTexture->Raise(false);
    if (DeactiveDrawingModule) DeactiveDrawingModule->Raise();
    // The trigger is set only while the panel is open, so no "hide" is requested for a panel that
    // isn't showing.
    if (WatchOtherAnimator && WatchOtherAnimator->IsInState("Show")) WatchOtherAnimator->SetTrigger("hide");
}

void ResultMenu::OnEndPlayingAnimHide() { MenuItem::OnEndPlayingAnimHide(); }

void ResultMenu::OnHomeButtonPressed() {
    UIManager* ui = UIManager::Instance();
    if (!ui || isButtonPressed || ui->IsMenuInTransition() || !roundInfo) return;
    PlayUISound(SoundIDs::SFX_BACK);
    isButtonPressed = true;
    TrackingManager::SendEvent("press_home_button");
    const int next = roundInfo->CurrentLevel() + 1;
    // After the last level the index stays where it is and the main menu opens without a fade.
    if (next >= LevelCount()) {
        ui->PushMenu(MenuType::MENU_MAIN, {}, true);
        return;
    }
    roundInfo->SetLevel(next);
    // Home never waits on content: a next episode that is not ready loads when Play is pressed.
    auto& ready = UIManagerHooks::Get().isEpisodeReady;
    const bool contentReady = !ready || ready(GameSettings::EpisodeOfLevel(next));
    // Captures plain values instead of this, so the callback doesn't depend on the menu still
    // existing when the fade completes.
    FadeIn([next, contentReady] {
        if (contentReady)
            if (LevelSpawner* s = LevelSpawner::Instance()) s->LoadLevel(next + 1);
        if (UIManager* u = UIManager::Instance())
            u->PushMenu(
                MenuType::MENU_MAIN, [] { FadeOut(); }, true);
    });
}

// Shared gate for next and replay. True means the press was accepted and the latch stays set;
// false means the caller must do nothing. Hearts are only checked here, not spent.
bool ResultMenu::StartNextAction() {
    UIManager* ui = UIManager::Instance();
    if (!ui || isButtonPressed || ui->IsMenuInTransition()) return false;
    PlayUISound(SoundIDs::SFX_ACCEPT);
    isButtonPressed = true;
    if (!gameData || gameData->Hearts() <= 0) {
        // The player stays on this screen with the hearts popup, so the latch is released to let
        // the buttons work again.
        isButtonPressed = false;
        ui->PushPopUp(MenuType::POPUP_HEARTS);
        return false;
    }
    TrackingManager::SendEvent("press_next_button");
    return true;
}

void ResultMenu::OnNextButtonPressed() {
    if (StartNextAction()) LoadLevel();
}

void ResultMenu::OnReplayButtonPressed() {
    if (StartNextAction()) OnReplayLevel();
}

void ResultMenu::LoadLevel() {
    UIManager* ui = UIManager::Instance();
    if (!ui || !roundInfo) return;
    // With 40 levels, index 39 gives next = 40, which is past the end: the player gets a notice
    // and the buttons are released.
    const int next = roundInfo->CurrentLevel() + 1;
    if (next >= LevelCount()) {
        ui->Notify(Localization::GetTextWithID("UI_LEVEL_COMING_SOON"));
        isButtonPressed = false;
        return;
    }
    // The index moves before the episode check, so roundInfo already names the new level when the
    // callback loads it.
    roundInfo->SetLevel(next);
    ui->StartCheckingEpisode(
        GameSettings::EpisodeOfLevel(next),
        [next] {
            FadeIn([next] {
                LevelSpawner* spawner = LevelSpawner::Instance();
                if (spawner) {
                    spawner->LoadLevel(next + 1);
                    spawner->PreloadScene();
                }
                UIManager* u = UIManager::Instance();
                if (!u) return;
                // The first level of a later episode enters through the entrance animation instead
                // of a direct push of the in-game menu. Index 0 also divides evenly, hence the
                // second test.
                if (next % GameSettings::LEVELS_PER_EPISODE == 0 && next > 0) {
                    // Every menu goes (a pop of an empty stack never calls back), then the entrance plays.
                    auto popAll = std::make_shared<std::function<void()>>();
                    *popAll = [self = std::weak_ptr<std::function<void()>>(popAll)] {
                        UIManager* u2 = UIManager::Instance();
                        if (u2 && u2->HasMenuOnScreen()) {
                            // The pop's callback holds the step alive until it runs.
                            u2->PopMenu(false, [next = self.lock()] {
                                if (next) (*next)();
                            });
                            return;
                        }
                        if (LevelSpawner* s = LevelSpawner::Instance()) s->TriggerEntranceAnimation([] { FadeOut(); });
                    };
                    (*popAll)();
                    return;
                }
                u->PushMenu(
                    MenuType::MENU_INGAME, [] { FadeOut(); }, true);
            });
        },
        false, false);
}

// The index in roundInfo is unchanged, so the in-game menu opens on the same level.
void ResultMenu::OnReplayLevel() {
    if (UIManager* ui = UIManager::Instance()) ui->PushMenu(MenuType::MENU_INGAME, {}, true);
}

void ResultMenu::OnShareButtonPressed() {
    TrackingManager::SendEvent("press_share_button", roundInfo ? roundInfo->ShareItemName : "");
    PlayUISound(SoundIDs::SFX_ACCEPT);
    // The first press opens the popup, whose callback sets the flag; later presses raise
    // ShareEvent instead. The callback checks its Ref because the menu may be gone by then.
    if (isShowPopupShare) {
        if (ShareEvent) ShareEvent->Raise();
        return;
    }
    engine::Ref<ResultMenu> self(this);
    if (UIManager* ui = UIManager::Instance())
        ui->PushPopUp(MenuType::POPUP_SHARE, [self] {
            if (self) self->isShowPopupShare = true;
        });
}

void ResultMenu::OnSaveProcess() {
    TrackingManager::SendEvent("save_data_click");
    if (fbLoginEvent) fbLoginEvent->Raise();
}

// Swaps the save offer for share at once, without waiting for the next OnEnable to choose the row.
void ResultMenu::OnLoginFBSucess() {
    Show(objSave, false);
    Show(objShare, true);
}

void ResultMenu::OnWatchNowButtonPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    // Watching needs a login; otherwise the connect popup opens and the panel stays closed.
    if (!LoggedIn()) {
        if (UIManager* ui = UIManager::Instance()) ui->PushPopUp(MenuType::POPUP_CONNECT);
        return;
    }
    TrackingManager::SendEvent("press_other_drawing");
    if (WatchOtherAnimator) WatchOtherAnimator->SetTrigger("show");
}

void ResultMenu::OnHideOtherDrawingPressed() {
    PlayUISound(SoundIDs::SFX_BACK);
    if (WatchOtherAnimator) WatchOtherAnimator->SetTrigger("hide");
}

// The row chosen in OnEnable is read back from the button's active state, so this must run after
// it.
void ResultMenu::CheckCrossPromo() {
    // The button's place is free when neither the share nor the save offer shows.
    if (!crossPromoButton || !crossPromoButton->activeSelf()) return;
    if (auto* button = crossPromoButton->GetComponent<CrossPromoButton>()) CrossPromo::Instance()->UpdateButton(button);
}

// Called from both OnEnable and Start, so enabling the component again hides the buttons again.
void Replay::Hide() {
    Show(objRec, false);
    Show(objReplayButton, false);
}

}  // namespace Marrowick
