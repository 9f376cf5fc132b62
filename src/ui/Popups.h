#pragma once
// The small dialogs: settings (with the hidden debug-code entry), languages,
// notification, confirmation, exit, rate, name, pause, share, update, connect.
// The colour items popup and its grid are in ColorItemsGroup.h.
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

namespace engine {
class Text;
class UIImage;
class Button;
class Texture2D;
}  // namespace engine

namespace Marrowick {

class LanguageData;
class RoundInfo;

// Links the game hands the operating system; settings the configuration may overwrite.
struct AppLinks {
    static inline std::string appIdentifier = "games.quillfen.marrowick";
    static std::string StorePage() { return "market://details?id=" + appIdentifier; }
};

// The Morse key of the settings popup: music is a dash ("1"), sound a dot ("0").
// Letters end one second after their first symbol; a word equal to the debug code
// switches cheat mode on. The code itself is never shown or logged.
class MorseEntry {
public:
    static constexpr float CHEAT_LETTER_TIME = 1.0f;
    static const std::map<std::string, char>& morseCodeMap();

    float cheatSignalTimer = 0;
    std::string currentCheatSignal;
    std::string currentCheatWord;

    void Clear();
    void AddSymbol(char symbol);
    // Adds the frame time; true when the code was completed in this call.
    bool Advance(float deltaTime, const std::string& debugCode);
};

class PopupSettings : public PopupItem {
public:
    std::string buildVersion = "1.0";   // build information (the boot's game description fills it later)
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

class PopupLanguages : public PopupItem {
public:
    LanguageData* languageData = nullptr;
    std::string LanguagePref;                      // template of one language button
    engine::Ref<engine::Transform> Content;
    bool isStarted = false;
    int activeIndex = -1;
    std::vector<engine::Ref<engine::GameObject>> buttons;

    MenuType GetMenuType() override { return MenuType::POPUP_LANGUAGE; }
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnButtonClick(engine::GameObject* button);

private:
    void RefreshButtons();
    bool switching_ = false;
};

class PopupNotification : public PopupItem {
public:
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Description;
    MenuType GetMenuType() override { return MenuType::POPUP_NOTIFICATION; }
    void SetInfo(const std::string& title, const std::string& description);
};

class PopupConfirmation : public PopupItem {
public:
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Description;
    std::function<void()> okAction;
    std::function<void()> cancelAction;

    MenuType GetMenuType() override { return MenuType::POPUP_CONFIRMATION; }
    void SetInfo(const std::string& title, const std::string& description, std::function<void()> okCallback,
                 std::function<void()> cancelCallback);
    void OnConfirmButtonPressed();
    void OnCancelButtonPressed();
    void OnBackPressed() override { OnConfirmButtonPressed(); }
};

class PopupExit : public PopupItem {
public:
    engine::Ref<engine::GameObject> crossPromoButton;
    MenuType GetMenuType() override { return MenuType::POPUP_EXIT; }
    void OnConfirmExit();
};

class PopupRate : public PopupItem {
public:
    engine::Ref<engine::GameObject> objRate;
    engine::Ref<engine::GameObject> objThankyou;
    int totalTime = 0;

    MenuType GetMenuType() override { return MenuType::POPUP_RATE; }
    void OnEnable() override;
    void OnRateStart(int pos);
};

class PopupName : public PopupItem {
public:
    static constexpr const char* PLAYER_NAME = "PLAYER_NAME";
    std::string playerName;
    MenuType GetMenuType() override { return MenuType::POPUP_NAME; }
    void OnInputValueChanged(std::string input) { playerName = std::move(input); }
    void OnOKButtonPressed();
};

class PopupPause : public PopupItem {
public:
    MenuType GetMenuType() override { return MenuType::POPUP_PAUSE; }
    void OnMenuSelectButtonPressed();
};

class PopupUpdate : public PopupItem {
public:
    MenuType GetMenuType() override { return MenuType::POPUP_UPDATE; }
    void OnClickUpdate();
};

class PopupConnect : public PopupItem {
public:
    engine::Ref<engine::Text> plusNumber;
    BasicEvent* FBLoginEvent = nullptr;
    MenuType GetMenuType() override { return MenuType::POPUP_CONNECT; }
    void OnEnable() override;
    void OnFacebookLoginPressed();
    void OnLoginSuccess() { OnCloseButton(); }
};

class PopupShare : public PopupItem {
public:
    engine::Ref<engine::Text> ItemName;
    engine::Ref<engine::GameObject> picture;   // a RawImage showing the drawing
    engine::Ref<engine::Text> EndGamePhrase;
    RoundInfo* roundInfo = nullptr;
    BasicEvent* ShareEvent = nullptr;
    BasicEvent* StorageExceptionEvent = nullptr;
    engine::Ref<engine::GameObject> badge;
    engine::Ref<engine::Graphic> cardBackground;
    engine::Color cardColor = engine::Color::White();
    engine::Rect offsetRect;

    MenuType GetMenuType() override { return MenuType::POPUP_SHARE; }
    void OnEnable() override;
    void Start() override;
    void OnEndPlayingAnimShow() override;
    void OnBackPressed() override {}

    // The centred square of a screen: x 0, y (height - width) / 2, side = width.
    static engine::Rect CenteredSquare(int screenWidth, int screenHeight);

private:
    engine::Routine CaptureAndShare();
};

// Listener of the share channel: hands the last screenshot to the system share sheet.
class ShareMgr : public engine::Behaviour {
public:
    static constexpr const char* SHARE_FILE = "shareImage.png";
    static inline std::string SHARE_URL = "https://quillfen.games/marrowick";
    void OnShareEvent();
};


}  // namespace Marrowick
