#pragma once
// What the story components ask of services that other subsystems own (the menu stack,
// tracking, the tutorial, the fade). Their owners set them at boot; without a hook the call
// is logged and skipped, so the story runs headless in tests.
#include <functional>
#include <string>

#include "ui/MenuType.h"

namespace Marrowick {

struct StoryHooks {
    // Push a menu or popup; `onShown` runs when its show transition has completed.
    std::function<void(MenuType type, bool popOldMenu, std::function<void()> onShown)> pushMenu;
    std::function<void(const std::string& eventName, const std::string& eventValue)> track;
    std::function<void(int step)> startTutorial;
    // True while a fade or a menu/popup transition runs (taps on level buttons wait).
    std::function<bool()> transitionBusy;
    // The drawing screen, now the current menu, refreshes its content (UpdateContent).
    std::function<void()> drawScreenShown;

    static StoryHooks& Get();

    static void PushMenu(MenuType type, bool popOldMenu = false, std::function<void()> onShown = {});
    static void Track(const std::string& eventName, const std::string& eventValue = "");
    static void StartTutorial(int step);
    static bool TransitionBusy();
};

}  // namespace Marrowick
