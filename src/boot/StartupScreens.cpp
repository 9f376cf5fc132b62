/*
 * Fades the logo, loads an episode's content behind a progress bar and leads from the intro story
 * into the game. In the loading menu, StartDownloadEpisode loops over attempts; a failed one goes
 * through ShowError into errorToShow_, and ErrorPopupOpen holds the loop until the popup is
 * closed. The back key after a failure and the popup's Cancel do not leave by themselves but set
 * leaveAsked_, which the loop reads before its next attempt. A menu push can be refused, so the
 * code looks at IsMenuInTransition afterwards and asks again.
 */
#include "boot/StartupScreens.h"

#include <cmath>

#include "boot/AssetBundleMgr.h"
#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "levels/LevelSpawner.h"
#include "services/QuillfenSDK.h"
#include "ui/Localization.h"

namespace Marrowick {

using Quillfen::Utilities::Logger;

namespace {
// The image and, when its object has one, the canvas group that holds its children.
void SetAlpha(engine::UIImage* image, float a) {
    if (!image) return;
    if (auto* group = image->GetComponent<engine::CanvasGroup>()) group->alpha = a;
    else image->color.a = a;
}
void SetText(engine::Text* t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

// ---- logo ----

void LogoScreen::Awake() {
    MenuItem::Awake();
    SetAlpha(logo.Get(), 0);
}

// Goes by real time, not frames: a fade from 1 to 0 over 2 seconds stands at 0.75 after half a
// second, however many frames were drawn. The end hook runs only after the final alpha has been
// set.
engine::Routine LogoScreen::Fade(float from, float to, float seconds, bool show) {
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    for (;;) {
        // A length of zero or less counts as finished, which avoids the division and sets the
        // final alpha in the first pass.
        const double t = seconds > 0 ? (engine::Time::realtimeSinceStartupAsDouble() - start) / seconds : 1.0;
        const float a = from + (to - from) * static_cast<float>(std::min(1.0, t));
        SetAlpha(logo.Get(), a);
        if (!show) SetAlpha(background.Get(), a);
        if (t >= 1) break;
        co_await engine::NextFrame{};
    }
    if (show) OnEndPlayingAnimShow();
    else OnEndPlayingAnimHide();
}

void LogoScreen::PlayShowAnimation() {
    isInMenuTransision = true;
    OnStartPlayingAnimShow();
    StartRoutine(Fade(0, 1, fadeInTime, true));
}

void LogoScreen::PlayHideAnimation() {
    isInMenuTransision = true;
    OnStartPlayingAnimHide();
    StartRoutine(Fade(1, 0, fadeOutTime, false));
}

void LogoScreen::OnBackPressed() {
    if (isBackPressed) return;
    isBackPressed = true;
    Quillfen::SDK::QuillfenSDK::ShowToast(Localization::GetTextWithID("UI_CANNOT_GO_BACK"));
}

// ---- loading menu ----

void MenuLoading::Awake() {
    MenuItem::Awake();
    if (progressBar) progressBar->fillAmount = 0;
    SetText(progression.Get(), "0%");
    SetText(DownloadStatus.Get(), "");
}

void MenuLoading::OnEnable() {
    isBackPressed = false;
    shownProgress_ = 0;
}

void MenuLoading::Update() {
    AssetBundleMgr* mgr = AssetBundleMgr::Instance();
    // Without a manager the progress counts as 0. If 0.6 is shown and a new phase reports 0.1, the
    // bar stays at 0.6.
    shownProgress_ = std::max(shownProgress_, std::clamp(mgr ? mgr->Progression() : 0.0f, 0.0f, 1.0f));
    const float p = shownProgress_;
    if (progressBar) progressBar->fillAmount = p;
    // Rounding down keeps 0.999 at 99%, so 100% appears only at full progress.
    SetText(progression.Get(), std::to_string(static_cast<int>(std::floor(p * 100))) + "%");
}

void MenuLoading::OnBackPressed() {
    // Once an attempt has failed, back leaves when there is somewhere to go back to.
    if (loadingEpisode_ && failed_ && HasWayBack()) {
        // Only a request: StartDownloadEpisode acts on it at the top of its loop, once the running
        // attempt is over and no popup is open. If that attempt succeeds, the request has no
        // effect.
        leaveAsked_ = true;
        return;
    }
    if (isBackPressed) return;
    isBackPressed = true;
    Quillfen::SDK::QuillfenSDK::ShowToast(Localization::GetTextWithID("UI_CANNOT_GO_BACK"));
}

void MenuLoading::StartLoadingProcess(int episode, std::function<void()> callbackDone) {
    currentEpisode = episode;
    shownProgress_ = 0;
    StartRoutine(StartDownloadEpisode(episode, std::move(callbackDone)));
}

// Steps through three states: errorToShow_ is filled while the popup waits to come on top,
// errorShown_ is set once it has been seen there, and with neither the next attempt may start. A
// call moves at most one step, so the loops poll it every frame.
bool MenuLoading::ErrorPopupOpen() {
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        errorToShow_.reset();
        errorShown_ = false;
        return false;
    }
    MenuItem* top = ui->GetTopPopup();
    const bool onTop = top && (top->GetMenuType() == MenuType::POPUP_NOTIFICATION ||
                               top->GetMenuType() == MenuType::POPUP_CONFIRMATION);
    if (errorToShow_) {
        if (onTop) {
            errorToShow_.reset();
            errorShown_ = true;
            return true;
        }
        // The time limit is tested only when no popup is moving: for an error raised at second 10,
        // the first such call after second 15 gives up and lets the loop try again.
        if (!ui->isPopupInTransition) {
            if (engine::Time::realtimeSinceStartupAsDouble() - errorSince_ > ERROR_POPUP_WAIT) {
                Logger::Error("the error popup cannot be shown: trying again", "[MenuLoading]");
                errorToShow_.reset();
                return false;
            }
            PushErrorPopup();
        }
        return true;
    }
    if (onTop) {
        errorShown_ = true;
        return true;
    }
    // Closed: the next attempt once it has finished hiding.
    if (errorShown_ && ui->isPopupInTransition) return true;
    errorShown_ = false;
    return false;
}

// Leaves errorToShow_ filled, because the manager may refuse the popup; ErrorPopupOpen empties it
// once a popup is seen on top, and until then pushes again.
void MenuLoading::PushErrorPopup() {
    UIManager* ui = UIManager::Instance();
    if (!ui || !errorToShow_) return;
    if (errorToShow_->confirm) {
        // The callback may run after this menu is gone, hence the Ref and its test. OK needs no
        // callback: closing the popup is enough for the loop to try again.
        engine::Ref<MenuLoading> self(this);
        ui->ShowPopupConfirmation(errorToShow_->title, errorToShow_->description, {}, [self] {
            if (self) self->leaveAsked_ = true;
        });
    } else {
        ui->ShowPopupNotification(errorToShow_->title, errorToShow_->description);
    }
}

bool MenuLoading::HasWayBack() {
    UIManager* ui = UIManager::Instance();
    return ui && ui->menusStack.size() >= 2 && ui->menusStack.back().Get() == this;
}

engine::Routine MenuLoading::GoBack() {
    Logger::Error("episode " + std::to_string(currentEpisode) + " left without its content", "[MenuLoading]");
    for (;;) {
        UIManager* ui = UIManager::Instance();
        if (!ui) co_return;
        if (!ui->IsMenuInTransition()) {
            ui->PushMenu(MenuType::MENU_MAIN, {}, true);
            // A running transition is the sign that the push was taken; otherwise it is repeated
            // in the next frame.
            if (ui->IsMenuInTransition()) co_return;
        }
        co_await engine::NextFrame{};
    }
}

void MenuLoading::ShowError(int episode, const std::string& error) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    const std::string title = Localization::Format(Localization::GetTextWithID("UI_EPISODE_ERROR"),
                                                   std::to_string(episode));
    // "missing": the configuration names no such episode, so it is not out yet.
    const std::string description = Localization::GetTextWithID(error == "networking" ? "UI_CANNOT_CONNECT_TO_SERVER"
                                                                : error == "missing"  ? "UI_LEVEL_COMING_SOON"
                                                                                      : "UI_EPISODE_STORAGE_ERR_DES");
    // Asked for from a screen: try again (OK, also the back key) or go back (Cancel).
    errorToShow_ = ErrorPopup{title, description, error != "missing" && HasWayBack()};
    errorShown_ = false;
    errorSince_ = engine::Time::realtimeSinceStartupAsDouble();
    if (!ui->isPopupInTransition) PushErrorPopup();
}

engine::Routine MenuLoading::StartDownloadEpisode(int episode, std::function<void()> callbackDone) {
    loadingEpisode_ = true;
    failed_ = leaveAsked_ = false;
    SetText(DownloadStatus.Get(),
            Localization::Format(Localization::GetTextWithID("UI_LOADING_EPISODE"), std::to_string(episode)));
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    bool loaded = false;
    bool retryHelps = true;
    while (!loaded) {
        if (ErrorPopupOpen()) {
            co_await engine::EndOfFrame{};
            continue;
        }
        // An episode the configuration does not name cannot come by retrying: back, once told.
        if (leaveAsked_ || (!retryHelps && HasWayBack())) {
            // Cleared first, so a back press during GoBack no longer counts as a request to leave.
            // callbackDone is not called on this path.
            loadingEpisode_ = false;
            co_await GoBack();
            co_return;
        }
        AssetBundleMgr* mgr = AssetBundleMgr::Instance();
        if (!mgr) {
            Logger::Error("no content bundle manager", "[MenuLoading]");
            co_await engine::WaitForSecondsRealtime{1};
            continue;
        }
        bool ok = false;
        std::string error;
        // The callback writes to locals of this routine by reference, which holds while the
        // routine stays suspended here. If it is never called, ok stays false and the attempt
        // counts as failed with an empty error, shown as a storage error.
        co_await mgr->StartDownloadEpisode(episode, [&](bool success, std::string e) {
            ok = success;
            error = std::move(e);
        });
        if (ok) {
            loaded = true;
        } else {
            failed_ = true;
            // After "missing" the loop goes back once the popup is closed; with no menu to return
            // to, it keeps trying.
            retryHelps = error != "missing";
            ShowError(episode, error);
        }
        co_await engine::EndOfFrame{};
    }
    const double spent = engine::Time::realtimeSinceStartupAsDouble() - start;
    // Counted from the first attempt, popups included: a load done in 0.3 seconds waits 0.7 more,
    // one that took longer than a second goes on at once.
    if (spent < MIN_LOADING_TIME) co_await engine::WaitForSecondsRealtime{static_cast<float>(MIN_LOADING_TIME - spent)};
    loadingEpisode_ = false;
    if (callbackDone) callbackDone();
}

engine::Routine MenuLoading::StartDownloadingAllAssets() {
    bool loaded = false;
    while (!loaded) {
        if (ErrorPopupOpen()) {
            co_await engine::EndOfFrame{};
            continue;
        }
        AssetBundleMgr* mgr = AssetBundleMgr::Instance();
        // Unlike StartDownloadEpisode, this gives up when there is no manager instead of waiting
        // for one.
        if (!mgr) co_return;
        bool ok = false;
        std::string error;
        co_await mgr->StartDownloadingAllOtherAssets([&](bool success, std::string e) {
            ok = success;
            error = std::move(e);
        });
        if (ok) loaded = true;
        else ShowError(currentEpisode, error);
        co_await engine::EndOfFrame{};
    }
}

// ---- intro ----

void IntroScreen::Awake() {
    if (touchToContinue) touchToContinue->SetActive(false);
}

void IntroScreen::OnIntroFinish() {
    if (touchToContinue) touchToContinue->SetActive(true);
    isIntroFinish = true;
}

void IntroScreen::Update() {
    if (!leaving_) {
        const bool touched = engine::Input::touchCount() > 0 &&
                             engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
        const bool tapped = touched || engine::Input::GetMouseButtonDown(0);
        // A tap counts only once the intro has finished, while back skips it at any time. leaving_
        // stays set, so the input is not lost while the manager is busy.
        leaving_ = (isIntroFinish && tapped) || engine::Input::BackPressed();
    }
    if (!leaving_) return;
    UIManager* ui = UIManager::Instance();
    // A push asked for during a transition would be dropped: leave only once it is taken.
    if (!ui || ui->IsMenuInTransition()) return;
    ui->PushMenu(MenuType::MENU_INGAME, {}, true, false);
    // If the push was not taken, the next Update repeats it. The intro may be destroyed only after
    // a taken push, since nothing else would ask again.
    if (!ui->IsMenuInTransition()) return;
    if (LevelSpawner* spawner = LevelSpawner::Instance()) spawner->PreloadScene();
    engine::Object::Destroy(gameObject());
}

void IntroScreen::OnDestroy() {
    // Frees what the intro's pictures held.
}

void RegisterStartupScreens() {
    auto& reg = engine::ComponentRegistry::Instance();
    reg.Register<LogoScreen>("LogoScreen")
        .Base<MenuItem>()
        .Field("logo", &LogoScreen::logo)
        .Field("background", &LogoScreen::background)
        .Field("fadeInTime", &LogoScreen::fadeInTime)
        .Field("fadeOutTime", &LogoScreen::fadeOutTime);
    reg.Register<MenuLoading>("MenuLoading")
        .Base<MenuItem>()
        .Field("progressBar", &MenuLoading::progressBar)
        .Field("progression", &MenuLoading::progression)
        .Field("DownloadStatus", &MenuLoading::DownloadStatus);
    reg.Register<IntroScreen>("IntroScreen")
        .Field("touchToContinue", &IntroScreen::touchToContinue)
        .Method("OnIntroFinish", &IntroScreen::OnIntroFinish);
}

}  // namespace Marrowick
