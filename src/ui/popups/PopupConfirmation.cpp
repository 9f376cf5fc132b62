/*
 * Shows a question and runs one of two callbacks according to the button pressed. SetInfo stores
 * the texts and callbacks, replacing earlier ones; each press method then plays a sound, empties
 * both callbacks, runs its own and asks the UIManager to pop a popup.
 */
#include "ui/popups/PopupConfirmation.h"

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

void PopupConfirmation::SetInfo(const std::string& title, const std::string& description,
                                std::function<void()> okCallback, std::function<void()> cancelCallback) {
    SetText(Title, title);
    SetText(Description, description);
    // Either callback may be empty; its button then just closes the popup.
    okAction = std::move(okCallback);
    cancelAction = std::move(cancelCallback);
}

void PopupConfirmation::OnConfirmButtonPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    // Taken out of the member before it runs, so a second press during or after the action finds
    // nothing left to run.
    auto action = std::exchange(okAction, {});
    // The answer not chosen is dropped too, together with whatever it captured.
    cancelAction = {};
    if (action) action();
    if (UIManager* ui = UI()) ui->PopPopup(false, {});
}

void PopupConfirmation::OnCancelButtonPressed() {
    PlayUISound(SoundIDs::SFX_BACK);
    auto action = std::exchange(cancelAction, {});
    okAction = {};
    if (action) action();
    if (UIManager* ui = UI()) ui->PopPopup(false, {});
}

}  // namespace Marrowick
