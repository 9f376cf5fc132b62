/*
 * Prepares the level each time the in-game menu is shown and leads on to the drawing screen.
 * OnEnable starts an attempt, makes sure the level is there or on its way, then charges a heart
 * and clears the board. OnDrawButtonPressed stops the character's line and pushes the drawing
 * menu.
 */
#include "levels/ingame/InGameMenu.h"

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
#include "levels/ingame/GameHandler.h"
#include "levels/ingame/MenuDraw.h"
#include "levels/ingame/InGameHelpers.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;
using namespace InGameHelpers;

void InGameMenu::OnEnable() {
    if (GameHandler* g = GameHandler::Instance()) g->StartAttempt();
    const int number = LevelNumber(roundInfo);
    if (LevelSpawner* spawner = LevelSpawner::Instance()) {
        // A level whose template failed earlier is asked for again; without one, back home.
        if (!spawner->HasLevel(number) && !spawner->IsLoading()) spawner->LoadLevel(number);
        // Asked again because LoadLevel may have changed either answer. If the level is neither
        // present nor loading, the early return leaves hearts and drawing untouched.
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
    // Raised after the level check, so the board is wiped only for a level that can be played or
    // is loading.
    if (EraseEvent) EraseEvent->Raise(true);
}

void InGameMenu::OnDrawButtonPressed() {
    UIManager* ui = UIManager::Instance();
    // A tap during a menu change is dropped, which keeps a double tap from pushing the screen
    // twice.
    if (!ui || ui->IsMenuInTransition()) return;
    PlayUISound(SoundIDs::SFX_ACCEPT);
    // Cancelled before the push, because the end of the character's line opens the same drawing
    // menu.
    if (Dialog* d = Dialog::Instance()) d->Cancel();
    ui->PushMenu(
        MenuType::MENU_DRAW,
        [] {
            // The text is refreshed after the push, when the drawing screen is current; the cast
            // skips any other menu.
            if (UIManager* u = UIManager::Instance())
                if (auto* draw = dynamic_cast<MenuDraw*>(u->GetCurrentMenu())) draw->UpdateContent();
        },
        true);
}

}  // namespace Marrowick
