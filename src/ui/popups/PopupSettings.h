#pragma once
// The settings popup: music, sounds, language, links, logout and the hidden debug-code entry.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/events/Channels.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "ui/MenuItem.h"
#include "ui/popups/MorseEntry.h"

namespace engine {
class Text;
class UIImage;
class Button;
class Texture2D;
}  // namespace engine

namespace Marrowick {

class LanguageData;
class RoundInfo;

class PopupSettings : public PopupItem {
public:
    std::string buildVersion = "1.0";  // build information (the boot's game description fills it later)
    std::string buildNumber = "1";
    engine::Ref<engine::Text> debugInfo;
    engine::Ref<engine::UIImage> CurrentLanguage;
    engine::Ref<engine::GameObject> DisconnectButton;
    engine::Ref<engine::GameObject> musicLockedLine;
    engine::Ref<engine::GameObject> sfxLockedLine;
    engine::Ref<engine::GameObject> crossPromoButton;
    MorseEntry morse;

    MenuType GetMenuType() override { return MenuType::POPUP_SETTINGS; }
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnEndPlayingAnimShow() override;

    void OnMusicButtonPressed();
    void OnSFXsButtonPressed();
    void OnLanguageButtonPressed();
    void OnDiscordButtonPressed();
    void OnFacebookLogout();
    BasicEvent* FBLogoutEvent = nullptr;  // asks the social manager to log out

private:
    void RefreshLockedLines();
};

}  // namespace Marrowick
