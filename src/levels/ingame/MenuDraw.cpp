#include "levels/ingame/MenuDraw.h"

#include <vector>

#include "ads/MopubMediation.h"
#include "core/Logger.h"
#include "core/Singletons.h"
#include "drawing/DrawController.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "levels/ContentSource.h"
#include "core/GameSettings.h"
#include "levels/story/Dialog.h"
#include "levels/LevelSpawner.h"
#include "progress/RoundInfo.h"
#include "levels/Tutorial.h"
#include "progress/SaveGameData.h"
#include "services/TrackingManager.h"
#include "ui/Localization.h"
#include "ui/SoundSystem.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"
#include "levels/ingame/InGameHelpers.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;
using namespace InGameHelpers;

void MenuDraw::OnEnable() {
    isBackPressed = false;
    toastShown_ = false;
    if (HintButton && !hintInfoHooked_) {
        HintButton->onDisabledClick.AddListener([this] { OnDisabledHintPressed(); }, this);
        hintInfoHooked_ = true;
    }
}

void MenuDraw::OnDisabledHintPressed() {
    if (locked_) return;  // won: the hint has nothing left to do
    const bool videoReady = VideoReady();
    // Grey with a video ready: the board is empty (a hint finishes a drawing, it does not make one).
    if (videoReady && HasDrawing()) return;
    const std::string text = Localization::GetTextWithID(videoReady ? "UI_HINT_DRAW_FIRST" : "UI_NO_VIDEO");
    if (UIManager* ui = UIManager::Instance()) ui->Notify(text);
}

void MenuDraw::SetButtons(bool show) {
    Show(BackButton, show);
    Show(EraseButton, show);
    if (HintButton) Show(HintButton->gameObject(), show);
}

void MenuDraw::ShowCountdown(bool show) { Show(Countdown, show); }

bool MenuDraw::IsCountdownShowing() const { return Countdown && Countdown->activeInHierarchy(); }

void MenuDraw::OnStartPlayingAnimShow() {
    MenuItem::OnStartPlayingAnimShow();
    ++attempt_;
    correct_ = false;
    locked_ = false;
    ShowCountdown(false);  // a new session: no countdown without a correct guess in it
    if (SoundSystem* sound = SoundSystem::Instance())
        sound->PlayEpisodeMusic(GameSettings::EpisodeOfLevel(LevelNumber(roundInfo) - 1));
    if (EraseButtonEvent) EraseButtonEvent->Raise(true);
    if (MopubMediation* ads = MopubMediation::Instance(); ads && !videoHooked_) {
        // Once per screen; the callback checks the screen itself.
        engine::Ref<MenuDraw> self(this);
        ads->RegisterRewardedLoadedCallback(this, [self] {
            if (self) self->OnRewardVideoLoaded();
        });
        videoHooked_ = true;
    }
    if (HintButton) HintButton->SetInteractable(VideoReady() && HasDrawing());
    Show(SaveButton, false);
    SetButtons(false);
    if (LevelInfo)
        LevelInfo->SetText(Localization::Format(
            "{0} {1}", {Localization::GetTextWithID("UI_LEVEL"), std::to_string(LevelNumber(roundInfo))}));
}

void MenuDraw::OnEndPlayingAnimShow() {
    MenuItem::OnEndPlayingAnimShow();
    if (ActiveDrawModule) ActiveDrawModule->Raise();
    if (!locked_) SetButtons(true);
}

void MenuDraw::OnStartPlayingAnimHide() {
    MenuItem::OnStartPlayingAnimHide();
    ShowCountdown(false);
    if (DeactiveDrawModule) DeactiveDrawModule->Raise();
}

void MenuDraw::OnMenuFocus() {
    // Back from a popup: a running grace count starts again; none without a correct guess.
    if (correct_ && !locked_) ShowCountdown(true);
}

void MenuDraw::OnMenuDefocus() { ShowCountdown(false); }

void MenuDraw::OnBackPressed() {
    if (Tutorial::IsOverlayShowing() || locked_) return;
    UIManager* ui = UIManager::Instance();
    if (!ui || ui->IsMenuInTransition()) return;
    if (BackButton && BackButton->activeInHierarchy()) {
        isBackPressed = true;
        PlayUISound(SoundIDs::SFX_BACK);
        ui->PushMenu(MenuType::MENU_LEVEL_SELECT, {}, true);
        return;
    }
    if (toastShown_) return;
    toastShown_ = true;
    const std::string text = Localization::GetTextWithID("UI_CANNOT_GO_BACK");
    ui->Notify(text);
}

void MenuDraw::UpdateContent() {
    if (!InfoContent || !roundInfo) return;
    std::string prefixed;
    try {
        prefixed = roundInfo->GetCurrentItemNameWithPrefix();
    } catch (const std::exception& e) {
        Logger::Error(e.what(), TAG);
    }
    InfoContent->SetText(
        Localization::Format(Localization::GetTextWithID("UI_DRAW"), {"<color=#FF7A7A>" + prefixed + "</color>"}));
}

void MenuDraw::OnRewardVideoLoaded() {
    if (HintButton && !locked_) HintButton->SetInteractable(HasDrawing());
}

void MenuDraw::OnEraseButtonPressed(bool eraseAll) {
    if (locked_) return;
    PlayUISound(SoundIDs::SFX_ACCEPT);
    // The guessed drawing is taken back: no count until what remains is guessed right again
    // (that guess may come during the raise below).
    correct_ = false;
    ShowCountdown(false);
    if (EraseButtonEvent) EraseButtonEvent->Raise(eraseAll);
}

void MenuDraw::OnHintButtonPressed() {
    if (locked_ || (HintButton && !HintButton->interactable)) return;
    std::string name;
    try {
        name = roundInfo ? roundInfo->GetCurrentItemName() : "";
    } catch (const std::exception&) {
    }
    TrackingManager::SendEvent("press_hint_button", name);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The video's success wins only this level, in this session, while it is still open.
    engine::Ref<MenuDraw> self(this);
    const int attempt = attempt_;
    const int level = roundInfo ? roundInfo->CurrentLevel() : -1;
    RoundInfo* round = roundInfo;
    ui->ShowHintVideo([self, attempt, level, round] {
        return self && !self->locked_ && self->attempt_ == attempt && (!round || round->CurrentLevel() == level);
    });
}

bool MenuDraw::VideoReady() {
    MopubMediation* ads = MopubMediation::Instance();
    return ads && ads->IsRewardedVideoReady();
}

bool MenuDraw::HasDrawing() {
    if (!drawing_) {
        auto found = Quillfen::Utilities::detail::FindLoaded<DrawController>();
        if (!found.empty()) drawing_ = engine::Ref<DrawController>(found.front());
    }
    return drawing_ && !drawing_->linesData.data.empty();
}

void MenuDraw::LateUpdate() {
    // The hint accepts the drawing on the board: offered while a video is ready and something
    // is drawn (an empty board would finish the level with no drawing to show for it).
    if (!HintButton) return;
    const bool offered = !locked_ && VideoReady() && HasDrawing();
    if (HintButton->interactable != offered) HintButton->SetInteractable(offered);
}

void MenuDraw::OnCorrectGuess() {
    if (locked_) return;
    correct_ = true;
    UIManager* ui = UIManager::Instance();
    const bool focused = !ui || (ui->GetCurrentMenu() == this && !ui->GetTopPopup());
    if (focused) ShowCountdown(true);
}

void MenuDraw::OnWin(bool) {
    locked_ = true;
    ShowCountdown(false);
    SetButtons(false);
    if (HintButton) HintButton->SetInteractable(false);
}

}  // namespace Marrowick
