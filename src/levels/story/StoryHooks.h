#pragma once
// Seams of the story components: by default they reach the interface shell (UIManager,
// Transition) and the level spawner; tests set them to watch.
#include <functional>
#include <string>

#include "ui/MenuType.h"

namespace Marrowick {

struct StoryHooks {
    // Push a menu or popup; `onShown` runs when its show transition has completed.
    std::function<void(MenuType type, bool popOldMenu, std::function<void()> onShown)> pushMenu;
    // True while a fade or a menu/popup transition runs (taps on level buttons wait).
    std::function<bool()> transitionBusy;
    // Whether a reward announcement may open now: not over a level being played, its win or a
    // cinematic, not during a transition, not while one is open.
    std::function<bool()> announcementCanShow;
    // Starts a level from a menu: episode check, fade in, LoadLevel, in-game menu, fade out
    // (the level flow's spawner).
    std::function<void(int levelIndex)> startLevel;

    static StoryHooks& Get();

    static void PushMenu(MenuType type, bool popOldMenu = false, std::function<void()> onShown = {});
    static bool TransitionBusy();
    static bool AnnouncementCanShow();
    static void StartLevel(int levelIndex);
};

}  // namespace Marrowick
