/*
 * Switches between two headers as menus are pushed and passes header button presses on to
 * UIManager. Without a UIManager the presses change no menu.
 */
#include "levels/ingame/HUD.h"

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

// A menu in neither list, such as the cinematic, hides both headers.
void HUD::OnPushMenuEvent(MenuType type) {
    // Menu types from 100 up are popups, so the header beneath a pause popup stays as it was.
    if (static_cast<int>(type) >= 100) return;  // popups change nothing
    Show(MainHUD, type == MenuType::MENU_MAIN || type == MenuType::MENU_LEVEL_SELECT || type == MenuType::MENU_RESULT);
    // The pause button lives in the in-game header: reachable on the scene and the drawing screen.
    Show(InGameHUD, type == MenuType::MENU_INGAME || type == MenuType::MENU_DRAW);
}

// Hides the pause button's header whatever the result value is; it returns with the next push of
// the in-game or drawing menu.
void HUD::OnResultRaise(bool) { Show(InGameHUD, false); }

void HUD::OnSettingButtonPressed() {
    if (UIManager* ui = UIManager::Instance()) ui->OnSettingButtonPressed();
}

void HUD::OnPlusButtonPressed() {
    if (UIManager* ui = UIManager::Instance()) ui->OnShopButtonPressed();
}

void HUD::OnPauseButtonPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    if (UIManager* ui = UIManager::Instance()) ui->PushPopUp(MenuType::POPUP_PAUSE);
}

}  // namespace Marrowick
