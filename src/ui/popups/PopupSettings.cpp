/*
 * Runs the settings popup: OnEnable brings the language picture, the logout button and the locked
 * lines into step with the current state, and the button handlers change that state. The music and
 * sound buttons double as the two symbols of a hidden code. Each press adds a symbol to morse, and
 * Update passes it the elapsed time until it reports that GameSettings::debugCode was entered.
 */
#include "ui/popups/PopupSettings.h"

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

void PopupSettings::Start() {
    PopupItem::Start();
    morse.Clear();
}

void PopupSettings::OnEnable() {
    if (CurrentLanguage)
        if (Localization* loc = Localization::Instance())
            if (LanguageInfo* info = loc->CurrentLanguageInfo()) {
                CurrentLanguage->SetSprite(info->sprite);
                // Comes after SetSprite, since the native size is that of the picture now set.
                CurrentLanguage->SetNativeSize();
            }
    auto& token = UIManagerHooks::Get().hasFacebookToken;
    // The hook is tested before it is called; with none set, the logout button is hidden.
    Show(DisconnectButton, token && token());
    RefreshLockedLines();
}

void PopupSettings::RefreshLockedLines() {
    SoundSystem* s = SoundSystem::Instance();
    // A missing sound system counts as switched off, so both lines are shown.
    Show(musicLockedLine, !s || !s->IsMusicEnable());
    Show(sfxLockedLine, !s || !s->IsSFXsEnable());
}

void PopupSettings::OnEndPlayingAnimShow() {
    PopupItem::OnEndPlayingAnimShow();
    ShowCrossPromo(crossPromoButton);
    // With the default values this reads "v1.0-1". It also replaces the "Cheat Activated" text
    // when the show animation ends again.
    SetText(debugInfo, "v" + buildVersion + "-" + buildNumber);
}

void PopupSettings::Update() {
    if (morse.Advance(engine::Engine::Get().time().deltaTime, GameSettings::debugCode)) {
        GameSettings::EnableCheat(true);
        SetText(debugInfo, "Cheat Activated");
        HapticFeedback::Generate(HapticFeedback::HapticTypes::Success);
        PlayUISound(SoundIDs::SFX_COMPLETE_LEVEL);
    }
}

void PopupSettings::OnMusicButtonPressed() {
    // Each '1' of the code also flips the music, so a code with an even number of them leaves the
    // setting as it was.
    morse.AddSymbol('1');
    if (SoundSystem* s = SoundSystem::Instance()) s->OnEnableMusic(!s->IsMusicEnable());
    RefreshLockedLines();
    PlayUISound(SoundIDs::SFX_ACCEPT);
}

void PopupSettings::OnSFXsButtonPressed() {
    morse.AddSymbol('0');
    if (SoundSystem* s = SoundSystem::Instance()) {
        s->OnEnableSFX(!s->IsSFXsEnable());
        s->OnEnableAmb(!s->IsAmbienceEnable());
    }
    RefreshLockedLines();
    PlayUISound(SoundIDs::SFX_ACCEPT);
}

void PopupSettings::OnLanguageButtonPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    if (UIManager* ui = UI()) ui->PushPopUp(MenuType::POPUP_LANGUAGE);
}

void PopupSettings::OnDiscordButtonPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    TrackingManager::SendEvent("press_connect_discord");
    Quillfen::SDK::NativeOS::Get().OpenURL(GameSettings::discordLink);
}

void PopupSettings::OnFacebookLogout() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    if (FBLogoutEvent) FBLogoutEvent->Raise();
    // Hidden at once, without waiting for the logout to finish; the next OnEnable asks the token
    // hook again.
    Show(DisconnectButton, false);
}

}  // namespace Marrowick
