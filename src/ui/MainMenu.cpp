/*
 * Runs the home screen: starts play, opens the exit popup, counts days of play and looks for a
 * newer build once the show animation has ended. Play and back presses are dropped while this menu
 * or the manager is in transition. Other subsystems are reached through the function slots of
 * MainMenuHooks, each tested before it is called. ShellStartup loads the save and round records
 * before it pushes this menu.
 */
#include "ui/MainMenu.h"

#include <cmath>

#include "core/Logger.h"
#include "core/OfflineData.h"
#include "progress/RoundInfo.h"
#include "progress/SaveGameData.h"
#include "services/CrossPromo.h"
#include "services/TrackingManager.h"
#include "ui/UIManager.h"

namespace Marrowick {

using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;

MainMenuHooks& MainMenuHooks::Get() {
    static MainMenuHooks hooks;
    return hooks;
}

// Cuts the time to midnight, then adds a day and twelve hours. Monday 09:00 and Monday 23:00 both
// give Tuesday 12:00.
DateTime MainMenu::NextNoon(DateTime now) {
    const auto tomorrow = std::chrono::floor<std::chrono::days>(now) + std::chrono::days{1};
    return DateTime{tomorrow + std::chrono::hours{12}};
}

void MainMenu::OnEndPlayingAnimShow() {
    MenuItem::OnEndPlayingAnimShow();
    UpdateRetentionDay();
    CheckNewVersion();
}

void MainMenu::HideCrossPromo() {
    if (!crossPromoButton || !crossPromoButton->activeInHierarchy()) return;
    if (crossPromoAnimator) crossPromoAnimator->SetTrigger("hide");
    // Without an animation of its own the button goes at once (a popup shows its own promotion).
    else if (auto* button = crossPromoButton->GetComponent<CrossPromoButton>()) button->Hide();
}

void MainMenu::OnMenuFocus() {
    if (crossPromoButton)
        if (auto* button = crossPromoButton->GetComponent<CrossPromoButton>())
            CrossPromo::Instance()->UpdateButton(button);
}

void MainMenu::OnMenuDefocus() { HideCrossPromo(); }

void MainMenu::OnStartPlayingAnimHide() {
    MenuItem::OnStartPlayingAnimHide();
    HideCrossPromo();
}

bool MainMenu::InTransition() const {
    UIManager* ui = UIManager::Instance();
    return isInMenuTransision || (ui && ui->IsMenuInTransition());
}

void MainMenu::OnPlayButtonPressed() {
    if (InTransition()) return;
    PlayUISound(SoundIDs::SFX_ACCEPT);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // A missing save record is treated like an empty heart count and leads to the hearts popup.
    if (!saveGameData || saveGameData->Hearts() <= 0) {
        ui->PushPopUp(MenuType::POPUP_HEARTS);
        return;
    }
    TrackingManager::SendEvent("press_play_button");
    // When the hook returns true it has taken over the start, so the in-game menu must not be
    // pushed as well.
    if (auto& start = MainMenuHooks::Get().startLevelOfUnloadedEpisode; start && start()) return;
    ui->PushMenu(MenuType::MENU_INGAME, {}, true, false);
    if (auto& preload = MainMenuHooks::Get().preloadScene) preload();
}

void MainMenu::OnBackButtonPressed() {
    if (InTransition()) return;
    PlayUISound(SoundIDs::SFX_BACK);
    if (UIManager* ui = UIManager::Instance()) ui->PushPopUp(MenuType::POPUP_EXIT);
}

bool MainMenu::UpdateRetentionDay() {
    const DateTime now = LocalNow();
    const DateTime next = NextNoon(now);
    auto store = [&] { OfflineData::SetString(RETENTION_DAY, ToLongDateString(next)); };
    auto count = [&] {
        if (saveGameData) saveGameData->NextDay();
    };
    try {
        if (!OfflineData::ContainsKey(RETENTION_DAY)) {
            count();
            store();
            return true;
        }
        DateTime stored;
        // Unreadable text only sets a new target and counts nothing, whereas a missing key counts
        // the first day at once.
        if (!TryParseLongDate(OfflineData::GetString(RETENTION_DAY), stored)) {
            store();
            return false;
        }
        // With Tuesday noon stored, Tuesday 09:00 leaves 10800 seconds and nothing is counted; at
        // 13:00 the value is -3600, so the day counts and Wednesday noon is stored. The upper
        // limit keeps a clock that was set back from blocking the count for long. Less than one
        // second left is floored to 0 and counts as reached.
        const double d = std::floor(SecondsBetween(now, stored));
        if (d >= 1 && d <= MAX_AHEAD_SECONDS) return false;
        store();
        count();
        return true;
    } catch (const std::exception& e) {
        Logger::Error(e.what(), "[RETENTION_DAY]");
        store();
        count();
        return true;
    }
}

void MainMenu::CheckNewVersion() {
    auto& hooks = MainMenuHooks::Get();
    if (hooks.versionCheckRunning && hooks.versionCheckRunning()) {
        StartRoutine(WaitForVersionCheck());
        return;
    }
    if (hooks.hasNewVersion && hooks.hasNewVersion()) {
        if (hooks.resetVersionChecker) hooks.resetVersionChecker();
        if (UIManager* ui = UIManager::Instance()) ui->OnUpdate();
    }
}

// The hook is looked up again at each test, so emptying it ends the wait. CheckNewVersion then
// runs afresh and waits again if another check has begun.
engine::Routine MainMenu::WaitForVersionCheck() {
    co_await engine::WaitWhile([] {
        auto& running = MainMenuHooks::Get().versionCheckRunning;
        return running && running();
    });
    CheckNewVersion();
}

void ShellStartup::Start() {
    if (saveGameData) saveGameData->LoadLocal();
    if (roundInfo) roundInfo->Initialize();
    if (UIManager* ui = UIManager::Instance()) ui->PushMenu(MenuType::MENU_MAIN);
    else Logger::Error("no UIManager in the scene", UIManager::TAG);
}

}  // namespace Marrowick
