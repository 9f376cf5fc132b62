/*
 * Leaves the pause popup for the level selection. It closes the popup, starts the transition,
 * pushes the main menu and then the level selection, and finally triggers the transition out. Each
 * step is the callback of the one before it, so the order lives in the nesting of the lambdas.
 */
#include "ui/popups/PopupPause.h"

#include <filesystem>
#include <random>

#include "core/Logger.h"
#include "core/OfflineData.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "core/HapticFeedback.h"
#include "sdk/services/os/NativeOS.h"
#include "services/CrossPromo.h"
#include "services/TrackingManager.h"
#include "ui/LanguageData.h"
#include "ui/Localization.h"
#include "ui/SoundSystem.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"
#include "ui/widgets/Buttons.h"
#include "ui/popups/PopupHelpers.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;
using namespace PopupHelpers;

void PopupPause::OnMenuSelectButtonPressed() {
    UIManager* ui = UI();
    if (!ui) return;
    ui->PopPopup(false, {});
    // Every step waits for the screens to be still, so none is dropped and the fade
    // always lifts.
    auto fadeOut = [] {
        if (Transition* t = Transition::Instance()) t->TriggerTransitionOut();
    };
    // fadeOut is captured by value here and below, because these callbacks may run after this
    // method has returned and a reference would then dangle.
    auto toLevels = [fadeOut] {
        UIManager* ui = UI();
        // Without a UI manager the menus are skipped, but the transition still has to be lifted.
        if (!ui) return fadeOut();
        ui->WhenIdle([fadeOut] {
            UI()->PushMenu(
                MenuType::MENU_MAIN,
                [fadeOut] { UI()->WhenIdle([fadeOut] { UI()->PushMenu(MenuType::MENU_LEVEL_SELECT, fadeOut); }); },
                true, false);
        });
    };
    // With no transition present the menus are pushed directly.
    if (Transition* t = Transition::Instance()) t->TriggerTransitionIn(toLevels);
    else toLevels();
}

}  // namespace Marrowick
