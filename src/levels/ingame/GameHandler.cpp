#include "levels/ingame/GameHandler.h"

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
#include "core/GameSettings.h"
#include "levels/story/Dialog.h"
#include "levels/LevelSpawner.h"
#include "progress/RoundInfo.h"
#include "levels/Tutorial.h"
#include "progress/SaveGameData.h"
#include "services/TrackingManager.h"
#include "ui/SoundSystem.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"
#include "levels/ingame/InGameHelpers.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;
using namespace InGameHelpers;

void GameHandler::Awake() { instance_ = engine::Ref<GameHandler>(this); }

void GameHandler::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

void GameHandler::OnResultRaise(bool) {
    if (won_) return;  // one win per attempt (a hint win followed by the countdown, a double raise)
    UIManager* ui = UIManager::Instance();
    MenuItem* current = ui ? ui->GetCurrentMenu() : nullptr;
    if (ui && (!current || current->GetMenuType() != MenuType::MENU_DRAW)) {
        Logger::Warning("A result outside the drawing screen is ignored", TAG);
        return;
    }
    won_ = true;
    // Progress first: a kill during the win animation keeps the level won.
    const int number = LevelNumber(roundInfo);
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
    const bool afterCinematic = current && current->GetMenuType() == MenuType::MENU_CINEMATIC;
    auto push = [self, afterCinematic] {
        UIManager* u = UIManager::Instance();
        if (!u) return;
        u->PushMenu(
            MenuType::MENU_RESULT,
            [self, afterCinematic] {
                if (self && self->SwitchCamera) self->SwitchCamera->Raise();
                if (afterCinematic) FadeOut();
            },
            true);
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
        StartRoutine([](engine::Ref<GameHandler> s) -> engine::Routine {
            co_await engine::WaitWhile(
                [] { return UIManager::Instance() && UIManager::Instance()->IsMenuInTransition(); });
            if (s) s->OnLevelMissing();
        }(self));
        return;
    }
    ui->PushMenu(MenuType::MENU_MAIN, {}, true);
}

}  // namespace Marrowick
