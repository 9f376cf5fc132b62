/*
 * Sends requests to show a menu or start a level either to a hook that has been set or to the menu
 * manager and level spawner. Each request checks its hook first and returns after calling it, so a
 * set hook replaces the default path entirely. With neither a hook nor a menu manager, the request
 * is logged as an error and dropped.
 */
#include "levels/story/StoryHooks.h"

#include "core/Logger.h"
#include "core/GameSettings.h"
#include "levels/LevelSpawner.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;

StoryHooks& StoryHooks::Get() {
    static StoryHooks hooks;
    return hooks;
}

void StoryHooks::PushMenu(MenuType type, bool popOldMenu, std::function<void()> onShown) {
    auto& h = Get();
    if (h.pushMenu) {
        h.pushMenu(type, popOldMenu, std::move(onShown));
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        Logger::Error("No menu manager to show menu " + std::to_string(static_cast<int>(type)), "[Story]");
        return;
    }
    // Types numbered 100 and up go out as popups, and for them popOldMenu has no effect.
    if (static_cast<int>(type) >= 100) ui->PushPopUp(type, std::move(onShown));
    else ui->PushMenu(type, std::move(onShown), popOldMenu);
}

void StoryHooks::StartLevel(int levelIndex) {
    if (Get().startLevel) {
        Get().startLevel(levelIndex);
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        Logger::Error("No menu manager to start level " + std::to_string(levelIndex + 1), "[Story]");
        return;
    }
    // The episode's content first (the loading menu when it is not in yet), then fade in, load
    // the level, show the in-game menu, preload its scene and fade out.
    ui->StartCheckingEpisode(
        GameSettings::EpisodeOfLevel(levelIndex),
        [levelIndex] {
            // Looks the singletons up again because the fade may call this later than the request.
            // LoadLevel counts from one, so levelIndex 0 loads level 1.
            auto enter = [levelIndex] {
                LevelSpawner* spawner = LevelSpawner::Instance();
                UIManager* u = UIManager::Instance();
                if (!spawner || !u) return;
                spawner->LoadLevel(levelIndex + 1);
                u->PushMenu(
                    MenuType::MENU_INGAME,
                    [] {
                        if (LevelSpawner* s = LevelSpawner::Instance()) s->PreloadScene();
                        if (Transition* t = Transition::Instance()) t->TriggerTransitionOut();
                    },
                    true);
            };
            if (Transition* t = Transition::Instance()) t->TriggerTransitionIn(enter);
            else enter();
        },
        false, false);
}

}  // namespace Marrowick
