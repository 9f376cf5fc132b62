/*
 * Confirms the name typed into the popup: an empty name is logged and leaves the popup open, any
 * other is stored and the popup then closes. The text comes from playerName, so the input field
 * must have reported its change through OnInputValueChanged before the button is pressed.
 */
#include "ui/popups/PopupName.h"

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

void PopupName::OnOKButtonPressed() {
    if (playerName.empty()) {
        engine::Log::Warning("Show Error Notify: Input your Name, Bro");
        return;
    }
    // Stored before the pop, so code that runs on closing can already read the new name.
    OfflineData::SetString(PLAYER_NAME, playerName);
    if (UIManager* ui = UI()) ui->PopPopup(true, {});
}

}  // namespace Marrowick
