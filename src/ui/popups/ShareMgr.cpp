/*
 * Hands the saved share picture to the operating system together with a link and a short text. It
 * reads the file that PopupShare::CaptureAndShare writes, so it has to run after that write.
 */
#include "ui/popups/ShareMgr.h"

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

void ShareMgr::OnShareEvent() {
    // Sent before the file is looked for, so requests that find no picture are counted too.
    TrackingManager::SendEvent("native_share");
    const std::filesystem::path file = engine::Paths::PersistentDataPath() / SHARE_FILE;
    if (!std::filesystem::exists(file)) return;
    // The type must match the file's content, which PopupShare encodes as PNG.
    Quillfen::SDK::NativeOS::Get().Share({file.string(), "image/png", SHARE_URL, "Marrowick!"});
}

}  // namespace Marrowick
