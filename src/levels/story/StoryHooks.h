#pragma once
// Seams of the story components: by default they push through the menu manager and start
// a level through the level spawner; tests set them to watch.
#include <functional>
#include <string>

#include "core/MenuType.h"

namespace Marrowick {

struct StoryHooks {
    // Push a menu or popup; `onShown` runs when its show transition has completed.
    std::function<void(MenuType type, bool popOldMenu, std::function<void()> onShown)> pushMenu;
    // Starts a level from a menu: episode check, fade in, LoadLevel, in-game menu, fade out
    // (the level flow's spawner).
    std::function<void(int levelIndex)> startLevel;

    static StoryHooks& Get();

    static void PushMenu(MenuType type, bool popOldMenu = false, std::function<void()> onShown = {});
    static void StartLevel(int levelIndex);
};

}  // namespace Marrowick
