/*
 * Fills the share card, photographs it and passes the result on. OnEnable sets the texts and the
 * picture, Start works out the square to capture, and the end of the show animation starts the
 * capture routine. That routine writes a PNG file, closes the popup and then raises ShareEvent, or
 * StorageExceptionEvent if a step failed.
 */
#include "ui/popups/PopupShare.h"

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
#include "ui/popups/ShareMgr.h"
#include "ui/popups/PopupHelpers.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;
using namespace PopupHelpers;

engine::Rect PopupShare::CenteredSquare(int screenWidth, int screenHeight) {
    // A 1080 x 1920 screen gives y = (1920 - 1080) / 2 = 420 and a side of 1080. The division is
    // done in integers, so an odd difference loses its half pixel.
    return engine::Rect{0, static_cast<float>((screenHeight - screenWidth) / 2), static_cast<float>(screenWidth),
                        static_cast<float>(screenWidth)};
}

void PopupShare::OnEnable() {
    static std::mt19937 rng{std::random_device{}()};
    // Both bounds are inclusive: a maximum of 4 would give 1, 2 or 3. MAX_ENDING_PHRASE must be at
    // least 2, or the range is invalid.
    const int n = std::uniform_int_distribution<int>(1, GameSettings::MAX_ENDING_PHRASE - 1)(rng);
    SetText(EndGamePhrase, Localization::GetTextWithID(Localization::NumberedKey("ENDING_PHRASE_", n)));
    if (roundInfo) {
        if (picture)
            if (auto* raw = picture->GetComponent<engine::RawImage>())
                // The round record and the card share the picture.
                raw->texture = roundInfo->ShareImage;
        SetText(ItemName, roundInfo->ShareItemName);
    }
    Show(badge, true);
    if (cardBackground) cardBackground->color = cardColor;
}

void PopupShare::Start() {
    PopupItem::Start();
    offsetRect = CenteredSquare(engine::Screen::width(), engine::Screen::height());
}

void PopupShare::OnEndPlayingAnimShow() {
    PopupItem::OnEndPlayingAnimShow();
    // Started only now, so the card is captured in its final place and not halfway through the
    // animation.
    StartRoutine(CaptureAndShare());
}

engine::Routine PopupShare::CaptureAndShare() {
    // The pixels are read once the frame is drawn; earlier, the card might not be on the screen
    // yet.
    co_await engine::EndOfFrame{};
    const int side = static_cast<int>(offsetRect.width);
    bool failed = false;
    if (side > 0) {
        engine::Texture2D shot(side, side, engine::TextureFormat::RGB24);
        shot.ReadPixels(offsetRect, 0, 0);
        const auto png = shot.EncodeToPNG();
        // ShareMgr::OnShareEvent builds the same path to find the picture, so folder and name must
        // change in both places.
        const std::filesystem::path file = engine::Paths::PersistentDataPath() / ShareMgr::SHARE_FILE;
        // The old picture goes only once the new one is complete.
        if (png.empty()) {
            Logger::Error("the screenshot could not be encoded", "[NativeShare]");
            failed = true;
        } else if (!Quillfen::Utilities::Utils::WriteFileAtomic(file, std::span<const uint8_t>(png.data(), png.size()))) {
            Logger::Error("cannot write " + file.string(), "[NativeShare]");
            failed = true;
        }
    } else {
        failed = true;
        Logger::Error("no screen to capture", "[NativeShare]");
    }
    co_await engine::WaitForSecondsRealtime{0.25f};
    // The event is chosen here and copied into the callback, which therefore needs nothing from
    // this popup once it is closed.
    BasicEvent* after = failed ? StorageExceptionEvent : ShareEvent;
    if (UIManager* ui = UI())
        ui->PopPopup(false, [after] {
            if (after) after->Raise();
        });
}

}  // namespace Marrowick
