/*
 * Takes a level attempt from the in-game scene over the drawing screen to the result screen, with
 * menu callbacks and raised events linking the steps. A result counts once per attempt and, when
 * there is a UIManager, only while the drawing screen is current. The win overlay then plays a
 * clip whose end leads on to the result, by way of a cinematic where the level has one. Fade and
 * menu callbacks may run after their object is gone, so they reach it through an engine::Ref and
 * test that first.
 */
#include "levels/InGameMenus.h"

#include <vector>

#include "core/Logger.h"
#include "core/Singletons.h"
#include "drawing/DrawController.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "levels/ContentSource.h"
#include "levels/GameSettings.h"
#include "levels/story/Dialog.h"
#include "levels/LevelSpawner.h"
#include "levels/LevelText.h"
#include "levels/RoundInfo.h"
#include "levels/Tutorial.h"
#include "progress/SaveGameData.h"
#include "services/TrackingManager.h"
#include "ui/SoundSystem.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;

namespace {
constexpr const char* TAG = "[Quillfen]";

// The round record counts from 0 and the level table, events and labels from 1: index 4 gives
// level 5. Without a record the result is 0, which is outside the level table.
int LevelNumber(const RoundInfo* r) { return r ? r->CurrentLevel() + 1 : 0; }

// Without a Transition the callback runs at once, so the steps chained in it still happen, only
// without the fade. Callers must therefore expect it to run before this returns.
void FadeIn(std::function<void()> done) {
    if (Transition* t = Transition::Instance()) t->TriggerTransitionIn(std::move(done));
    else if (done) done();
}
void FadeOut(std::function<void()> done = {}) {
    if (Transition* t = Transition::Instance()) t->TriggerTransitionOut(std::move(done));
    else if (done) done();
}
// Compares the object's own flag, not its visibility: an object under a hidden parent still gets
// its state set for when the parent returns. Null is ignored, so optional fields need no check by
// the caller.
void Show(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
}  // namespace

// Built at the first call and shared from then on, so hooks can be filled in before a drawing
// screen exists.
MenuDrawHooks& MenuDrawHooks::Get() {
    static MenuDrawHooks hooks;
    return hooks;
}

// ---- GameHandler ----

void GameHandler::Awake() { instance_ = engine::Ref<GameHandler>(this); }

void GameHandler::OnDestroy() {
    // A newer handler may already have taken the slot in its Awake; the old one must not clear it.
    if (instance_.Get() == this) instance_ = nullptr;
}

void GameHandler::OnResultRaise(bool) {
    if (won_) return;  // one win per attempt (a hint win followed by the countdown, a double raise)
    UIManager* ui = UIManager::Instance();
    MenuItem* current = ui ? ui->GetCurrentMenu() : nullptr;
    // Tested before won_ is set, so an ignored result does not use up the attempt's one win. With
    // no UIManager there is no screen to check and the result counts.
    if (ui && (!current || current->GetMenuType() != MenuType::MENU_DRAW)) {
        Logger::Warning("A result outside the drawing screen is ignored", TAG);
        return;
    }
    // Set before the raise below: a listener that raises a result again ends at the first line.
    won_ = true;
    // Progress first: a kill during the win animation keeps the level won.
    const int number = LevelNumber(roundInfo);
    // The count only grows. Winning index 4 with 4 unlocked stores 5, which the spawner reads as
    // the 0-based index of the next level; replaying level 2 afterwards leaves the 5 alone.
    if (gameData && gameData->LevelsUnlock() < number) gameData->LevelsUnlock(number);
    if (WinEvent) WinEvent->Raise(true);
}

void GameHandler::OnEndAnimationSequence() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    engine::Ref<GameHandler> self(this);
    // After a cinematic its scene is live behind the cinematic menu, which has no backdrop: the
    // result screen comes in under the fade, or its show animation shows the scene through it.
    MenuItem* current = ui->GetCurrentMenu();
    // Read now, because once the push has begun the current menu no longer tells where the player
    // came from.
    const bool afterCinematic = current && current->GetMenuType() == MenuType::MENU_CINEMATIC;
    auto push = [self, afterCinematic] {
        UIManager* u = UIManager::Instance();
        if (!u) return;
        // The fade-out stands outside the test of self: if the handler is gone by then, the screen
        // must still be uncovered.
        u->PushMenu(MenuType::MENU_RESULT, [self, afterCinematic] {
            if (self && self->SwitchCamera) self->SwitchCamera->Raise();
            if (afterCinematic) FadeOut();
        }, true);
    };
    if (afterCinematic) FadeIn(push);
    else push();
}

void GameHandler::OnLevelMissing() {
    Logger::Error("Level " + std::to_string(LevelNumber(roundInfo)) + " cannot be played; back to the main menu", TAG);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    MenuItem* current = ui->GetCurrentMenu();
    if (current && current->GetMenuType() == MenuType::MENU_MAIN) return;
    // During a push the current menu is not settled yet: go home when it is.
    if (ui->IsMenuInTransition()) {
        engine::Ref<GameHandler> self(this);
        // The handler goes in as a parameter, not as a capture. A coroutine copies its parameters
        // into its own frame, while the captures of this temporary lambda would be gone at the
        // first resume after the wait.
        StartRoutine([](engine::Ref<GameHandler> s) -> engine::Routine {
            co_await engine::WaitWhile([] { return UIManager::Instance() && UIManager::Instance()->IsMenuInTransition(); });
            // Starts over instead of pushing directly, so a transition that ended in the main menu
            // pushes nothing more.
            if (s) s->OnLevelMissing();
        }(self));
        return;
    }
    ui->PushMenu(MenuType::MENU_MAIN, {}, true);
}

// ---- InGameCanvasHandler ----

void InGameCanvasHandler::Awake() {
    if (CanvasIG) CanvasIG->SetActive(false);
    // hooked_ keeps the listener single; a second one would report each clip end twice.
    if (IGAnimator && !hooked_) {
        IGAnimator->OnClipEnd.AddListener([this](std::string state) { OnClipEnd(state); }, this);
        hooked_ = true;
    }
}

void InGameCanvasHandler::OnClipEnd(const std::string& state) {
    if (state == "Correct" || state == "Show") OnEndAnimation();
}

// Picks the win clip. A coloring item has its result picture requested first and plays "Show" once
// that is built; other items play "Correct" at once.
void InGameCanvasHandler::OnResultRaise(bool) {
    const int number = LevelNumber(roundInfo);
    Logger::Important("Complete Level " + std::to_string(number), TAG);
    PlayUISound(SoundIDs::SFX_COMPLETE_LEVEL);
    TrackingManager::SendEvent("completed_level_" + std::to_string(number));
    std::string key;
    // A failed lookup is logged and leaves the key empty, so the win sequence goes on instead of
    // stopping in an exception.
    try {
        key = roundInfo ? roundInfo->GetCurrentItemKey() : "";
    } catch (const std::exception& e) {
        Logger::Error(e.what(), TAG);
    }
    if (!ContentSource::Current().IsColoringItem(key)) {
        ShowAnimation("Correct");
        return;
    }
    // Pictures of an earlier win go first. Destroy takes effect later than this call, so each
    // child is also switched off now and cannot show beside the new one.
    if (finalItem)
        for (int i = finalItem->childCount() - 1; i >= 0; --i) {
            engine::GameObject* child = finalItem->GetChild(i)->gameObject();
            child->SetActive(false);
            engine::Object::Destroy(child);
        }
    engine::Ref<InGameCanvasHandler> self(this);
    roundInfo->RequestingResultItem([self](void* item) {
        if (self) self->OnItemRequested(item);
    });
}

// The untyped pointer must point to a JSON template, since the cast checks nothing. Null, or a
// template that builds no object, falls back to "Correct", so the sequence still reaches its end.
void InGameCanvasHandler::OnItemRequested(void* item) {
    engine::GameObject* go = nullptr;
    if (item) go = engine::Template::Instantiate(*static_cast<const nlohmann::json*>(item), finalItem);
    ShowAnimation(go ? "Show" : "Correct");
}

void InGameCanvasHandler::ShowAnimation(const std::string& trigger) {
    // Stored before the trigger is set, because OnEndAnimation reads it to choose the next step,
    // and without an animator that call comes from right here.
    lastTrigger_ = trigger;
    if (CanvasIG) CanvasIG->SetActive(true);
    if (IGAnimator) IGAnimator->SetTrigger(trigger);
    else OnEndAnimation();  // nothing to play: the sequence goes straight on
}

// Second half of the win. "Correct" closes the overlay and raises EndProgressEvent. "Show" keeps
// the overlay up until the fade is in, then uncovers the screen or opens the cinematic; in the
// cinematic case EndProgressEvent is not raised here.
void InGameCanvasHandler::OnEndAnimation() {
    const std::string trigger = lastTrigger_;
    if (trigger.empty()) return;  // already handled
    // Cleared before anything is raised, so a second clip end for the same win finds it empty and
    // does nothing.
    lastTrigger_.clear();
    if (trigger == "Correct") {
        if (IGAnimator) IGAnimator->ResetTrigger("Correct");
        if (CanvasIG) CanvasIG->SetActive(false);
        if (EndProgressEvent) EndProgressEvent->Raise();
        return;
    }
    std::string cinematic;
    // If the lookup throws, the value stays empty and the level ends like one without a cinematic.
    try {
        cinematic = roundInfo ? roundInfo->GetCurrentCinematicValue() : "";
    } catch (const std::exception&) {
    }
    engine::Ref<InGameCanvasHandler> self(this);
    auto closeOverlay = [self] {
        if (!self) return;
        if (self->IGAnimator) self->IGAnimator->ResetTrigger("Show");
        if (self->CanvasIG) self->CanvasIG->SetActive(false);
    };
    if (cinematic.empty()) {
        if (EndProgressEvent) EndProgressEvent->Raise();
        FadeIn([closeOverlay] {
            closeOverlay();
            FadeOut();
        });
        return;
    }
    FadeIn([self, closeOverlay, cinematic] {
        closeOverlay();
        UIManager* ui = UIManager::Instance();
        if (!ui) return;
        // The cinematic is started from the push callback, when its menu is in place, and only
        // then is the screen uncovered.
        ui->PushMenu(MenuType::MENU_CINEMATIC, [self, cinematic] {
            if (self && self->CinematicEvent) self->CinematicEvent->Raise(cinematic);
            FadeOut();
        }, true);
    });
}

// The camera is switched while the fade covers the screen; the in-game menu is pushed only after
// the fade-out has finished.
void InGameCanvasHandler::OnEndEntranceAnimation() {
    engine::Ref<InGameCanvasHandler> self(this);
    FadeIn([self] {
        if (self && self->SwitchCamera) self->SwitchCamera->Raise();
        FadeOut([] {
            if (UIManager* ui = UIManager::Instance()) ui->PushMenu(MenuType::MENU_INGAME, {}, true);
        });
    });
}

// ---- InGameMenu ----

void InGameMenu::OnEnable() {
    if (GameHandler* g = GameHandler::Instance()) g->StartAttempt();
    const int number = LevelNumber(roundInfo);
    if (LevelSpawner* spawner = LevelSpawner::Instance()) {
        // A level whose template failed earlier is asked for again; without one, back home.
        if (!spawner->HasLevel(number) && !spawner->IsLoading()) spawner->LoadLevel(number);
        // Asked again because LoadLevel can fail within the call, for instance on a number outside
        // the table. The return comes before the heart is taken, so a level that cannot open costs
        // nothing.
        if (!spawner->HasLevel(number) && !spawner->IsLoading()) {
            if (GameHandler* g = GameHandler::Instance()) g->OnLevelMissing();
            return;
        }
    }
    // Every showing after the first one of the run spends a heart.
    if (IsStart() && gameData) {
        gameData->AddHearts(-1);
        gameData->SaveLocal();  // a restart must not give the heart back
    }
    if (EraseEvent) EraseEvent->Raise(true);
}

void InGameMenu::OnDrawButtonPressed() {
    UIManager* ui = UIManager::Instance();
    if (!ui || ui->IsMenuInTransition()) return;
    PlayUISound(SoundIDs::SFX_ACCEPT);
    if (Dialog* d = Dialog::Instance()) d->Cancel();
    // The text is filled in once the push is done, as only then is the drawing screen the current
    // menu.
    ui->PushMenu(MenuType::MENU_DRAW, [] {
        if (UIManager* u = UIManager::Instance())
            if (auto* draw = dynamic_cast<MenuDraw*>(u->GetCurrentMenu())) draw->UpdateContent();
    }, true);
}

// ---- MenuDraw ----

void MenuDraw::OnEnable() {
    isBackPressed = false;
    toastShown_ = false;
    if (HintButton && !hintInfoHooked_) {
        HintButton->onDisabledClick.AddListener([this] { OnDisabledHintPressed(); }, this);
        hintInfoHooked_ = true;
    }
}

// Explains a grey hint button: without a video the text says so, with a video but an empty board
// it asks for a drawing first.
void MenuDraw::OnDisabledHintPressed() {
    if (locked_) return;  // won: the hint has nothing left to do
    auto& hooks = MenuDrawHooks::Get();
    const bool videoReady = hooks.isRewardedVideoReady && hooks.isRewardedVideoReady();
    // Grey with a video ready: the board is empty (a hint finishes a drawing, it does not make one).
    if (videoReady && HasDrawing()) return;
    const std::string text = LevelText::Text(videoReady ? "UI_HINT_DRAW_FIRST" : "UI_NO_VIDEO");
    if (auto& toast = hooks.showToast) toast(text);
    else if (UIManager* ui = UIManager::Instance()) ui->Notify(text);
}

void MenuDraw::SetButtons(bool show) {
    Show(BackButton, show);
    Show(EraseButton, show);
    if (HintButton) Show(HintButton->gameObject(), show);
}

void MenuDraw::ShowCountdown(bool show) { Show(Countdown, show); }

// Looks at the whole hierarchy, so a countdown switched on under a hidden parent counts as not
// showing.
bool MenuDraw::IsCountdownShowing() const { return Countdown && Countdown->activeInHierarchy(); }

void MenuDraw::OnStartPlayingAnimShow() {
    MenuItem::OnStartPlayingAnimShow();
    // A new number makes a hint video started in an earlier session worthless: its success test
    // compares the number it was opened with.
    ++attempt_;
    correct_ = false;
    locked_ = false;
    ShowCountdown(false);  // a new session: no countdown without a correct guess in it
    if (SoundSystem* sound = SoundSystem::Instance())
        sound->PlayEpisodeMusic(GameSettings::EpisodeOfLevel(LevelNumber(roundInfo) - 1));
    if (EraseButtonEvent) EraseButtonEvent->Raise(true);
    auto& hooks = MenuDrawHooks::Get();
    // Registered at the first showing that finds the hook, and once only, or each later showing
    // would add another listener.
    if (!videoHooked_ && hooks.addRewardedVideoLoaded) {
        engine::Ref<MenuDraw> self(this);
        hooks.addRewardedVideoLoaded([self] {
            if (self) self->OnRewardVideoLoaded();
        });
        videoHooked_ = true;
    }
    if (HintButton) HintButton->SetInteractable(hooks.isRewardedVideoReady && hooks.isRewardedVideoReady() && HasDrawing());
    Show(SaveButton, false);
    SetButtons(false);
    if (LevelInfo)
        LevelInfo->SetText(LevelText::Format("{0} {1}", {LevelText::Text("UI_LEVEL"), std::to_string(LevelNumber(roundInfo))}));
}

void MenuDraw::OnEndPlayingAnimShow() {
    MenuItem::OnEndPlayingAnimShow();
    if (ActiveDrawModule) ActiveDrawModule->Raise();
    // A win during the show animation has already hidden the buttons; they must not come back.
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

// correct_ is kept, which is how OnMenuFocus knows to start the count again.
void MenuDraw::OnMenuDefocus() { ShowCountdown(false); }

void MenuDraw::OnBackPressed() {
    if (Tutorial::IsOverlayShowing() || locked_) return;
    UIManager* ui = UIManager::Instance();
    if (!ui || ui->IsMenuInTransition()) return;
    // The buttons are hidden until the show animation ends. A back press without a visible button
    // gives a notice instead, once per enabling of the screen.
    if (BackButton && BackButton->activeInHierarchy()) {
        isBackPressed = true;
        PlayUISound(SoundIDs::SFX_BACK);
        ui->PushMenu(MenuType::MENU_LEVEL_SELECT, {}, true);
        return;
    }
    if (toastShown_) return;
    toastShown_ = true;
    const std::string text = LevelText::Text("UI_CANNOT_GO_BACK");
    if (auto& toast = MenuDrawHooks::Get().showToast) toast(text);
    else ui->Notify(text);
}

void MenuDraw::UpdateContent() {
    if (!InfoContent || !roundInfo) return;
    std::string prefixed;
    try {
        prefixed = roundInfo->GetCurrentItemNameWithPrefix();
    } catch (const std::exception& e) {
        Logger::Error(e.what(), TAG);
    }
    InfoContent->SetText(LevelText::Format(LevelText::Text("UI_DRAW"), {"<color=#FF7A7A>" + prefixed + "</color>"}));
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
    // Copied now, to be compared when the video ends. Opened in session 3, a video that ends in
    // session 4 wins nothing, even on the same level.
    const int attempt = attempt_;
    const int level = roundInfo ? roundInfo->CurrentLevel() : -1;
    RoundInfo* round = roundInfo;
    ui->ShowHintVideo([self, attempt, level, round] {
        return self && !self->locked_ && self->attempt_ == attempt && (!round || round->CurrentLevel() == level);
    });
}

bool MenuDraw::HasDrawing() {
    // Searched for only until one is found, since LateUpdate can ask every frame.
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
    auto& ready = MenuDrawHooks::Get().isRewardedVideoReady;
    const bool offered = !locked_ && ready && ready() && HasDrawing();
    // Touches the button only on a change, not in every frame.
    if (HintButton->interactable != offered) HintButton->SetInteractable(offered);
}

void MenuDraw::OnCorrectGuess() {
    if (locked_) return;
    // Remembered even when a popup covers the screen; the countdown then starts in OnMenuFocus.
    correct_ = true;
    UIManager* ui = UIManager::Instance();
    const bool focused = !ui || (ui->GetCurrentMenu() == this && !ui->GetTopPopup());
    if (focused) ShowCountdown(true);
}

void MenuDraw::OnWin(bool) {
    // Stays set until the next showing. It stops erase, back and hint, and makes LateUpdate keep
    // the hint button off.
    locked_ = true;
    ShowCountdown(false);
    SetButtons(false);
    if (HintButton) HintButton->SetInteractable(false);
}

// ---- HUD ----

void HUD::OnPushMenuEvent(MenuType type) {
    if (static_cast<int>(type) >= 100) return;  // popups change nothing
    // A screen in neither list, such as the cinematic, hides both headers.
    Show(MainHUD, type == MenuType::MENU_MAIN || type == MenuType::MENU_LEVEL_SELECT || type == MenuType::MENU_RESULT);
    // The pause button lives in the in-game header: reachable on the scene and the drawing screen.
    Show(InGameHUD, type == MenuType::MENU_INGAME || type == MenuType::MENU_DRAW);
}

// Pausing ends with the win itself, not first when the next menu is pushed.
void HUD::OnResultRaise(bool) { Show(InGameHUD, false); }

void HUD::OnSettingButtonPressed() {
    if (UIManager* ui = UIManager::Instance()) ui->OnSettingButtonPressed();
}
void HUD::OnPlusButtonPressed() {
    if (UIManager* ui = UIManager::Instance()) ui->OnShopButtonPressed();
}
void HUD::OnPauseButtonPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    if (UIManager* ui = UIManager::Instance()) ui->PushPopUp(MenuType::POPUP_PAUSE);
}

void LevelHUD::OnEnable() {
    // No level number is -1 here, so the label is written anew at each enabling even if the level
    // is the same.
    shown_ = -1;
    Update();
}

void LevelHUD::Update() {
    const int number = LevelNumber(roundInfo);
    if (!Level || number == shown_) return;
    shown_ = number;
    Level->SetText(LevelText::Format("{0} {1}", {LevelText::Text("UI_LEVEL"), std::to_string(number)}));
}

}  // namespace Marrowick
