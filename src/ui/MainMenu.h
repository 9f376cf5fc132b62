#pragma once
// The home screen of every launch after the first: play (with the hearts check), the
// exit popup on back, one day of play counted per calendar day, and the offer of a
// newer build.
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "progress/LocalClock.h"
#include "ui/MenuItem.h"

namespace Marrowick {

class SaveGameData;
class RoundInfo;

// Services of other subsystems the main menu asks; empty ones are skipped.
struct MainMenuHooks {
    std::function<bool()> versionCheckRunning;  // the boot's version check
    std::function<bool()> hasNewVersion;
    std::function<void()> resetVersionChecker;
    std::function<void()> preloadScene;  // LevelSpawner.PreloadScene
    // When the player's level lies in an episode whose content is not in (home at the end of
    // an episode, back from the loading menu), starts it through the episode check; true if so.
    std::function<bool()> startLevelOfUnloadedEpisode;
    static MainMenuHooks& Get();
};

class MainMenu : public MenuItem {
public:
    static constexpr const char* RETENTION_DAY = "RETENTION_DAY";
    static constexpr int MAX_AHEAD_SECONDS = 172800;  // 48 hours

    SaveGameData* saveGameData = nullptr;
    engine::Ref<engine::GameObject> crossPromoButton;
    engine::Ref<engine::Animator> crossPromoAnimator;

    MenuType GetMenuType() override { return MenuType::MENU_MAIN; }
    void OnEndPlayingAnimShow() override;
    void OnMenuFocus() override;
    void OnMenuDefocus() override;
    void OnStartPlayingAnimHide() override;
    void OnBackPressed() override { OnBackButtonPressed(); }

    void OnPlayButtonPressed();
    void OnBackButtonPressed();

    // Counts a day of play when noon of the day after the last count has been reached
    // (or the stored moment lies more than 48 hours ahead). Returns whether it counted.
    bool UpdateRetentionDay();
    void CheckNewVersion();
    // Noon of the day after `now`.
    static DateTime NextNoon(DateTime now);

private:
    void HideCrossPromo();
    bool InTransition() const;
    engine::Routine WaitForVersionCheck();
};

// Stand-in for the boot sequence: loads the save record, initialises the round record,
// then shows the main menu. Nothing reads the record before it is loaded.
class ShellStartup : public engine::Behaviour {
public:
    SaveGameData* saveGameData = nullptr;
    RoundInfo* roundInfo = nullptr;
    void Start() override;
};

}  // namespace Marrowick
