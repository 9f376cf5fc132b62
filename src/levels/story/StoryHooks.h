#pragma once
// Seams of the story components: by default they reach the interface shell (UIManager,
// Transition) and the tracking seam; tests and the level flow set them to watch or to add
// what the shell does not know (the tutorial, the drawing screen's refresh).
#include <functional>
#include <memory>
#include <string>

#include "core/MenuType.h"

namespace engine {
class Texture2D;
}

namespace Marrowick {

struct StoryHooks {
    // Push a menu or popup; `onShown` runs when its show transition has completed.
    std::function<void(MenuType type, bool popOldMenu, std::function<void()> onShown)> pushMenu;
    std::function<void(const std::string& eventName, const std::string& eventValue)> track;
    // Tutorial.StartAt (the level flow's tutorial).
    std::function<void(int step)> startTutorial;
    // True while a fade or a menu/popup transition runs (taps on level buttons wait).
    std::function<bool()> transitionBusy;
    // Whether a reward announcement may open now: not over a level being played, its win or a
    // cinematic, not during a transition, not while one is open.
    std::function<bool()> announcementCanShow;
    // The drawing screen, now the current menu, refreshes its content (UpdateContent).
    std::function<void()> drawScreenShown;
    // Starts a level from a menu: episode check, fade in, LoadLevel, in-game menu, fade out
    // (the level flow's spawner).
    std::function<void(int levelIndex)> startLevel;
    // The drawing store (Part of the level flow): whether an item has a stored drawing, and
    // its picture. Without hooks: the picture files of the persistent data folder
    // (DrawingFiles::FindPicture), under the level table's item name.
    std::function<bool(const std::string& itemName)> hasDrawing;
    std::function<std::shared_ptr<engine::Texture2D>(const std::string& itemName)> drawingPicture;

    static StoryHooks& Get();

    static void PushMenu(MenuType type, bool popOldMenu = false, std::function<void()> onShown = {});
    static void Track(const std::string& eventName, const std::string& eventValue = "");
    static void StartTutorial(int step);
    static void DrawScreenShown();
    static bool TransitionBusy();
    static bool AnnouncementCanShow();
    static void StartLevel(int levelIndex);
    static bool HasDrawing(const std::string& itemName);
    static std::shared_ptr<engine::Texture2D> DrawingPicture(const std::string& itemName);
};

}  // namespace Marrowick
