#pragma once
// The start-up screens: the logo shown while boot runs, the loading menu that loads an
// episode's content with its progress and retries after its error popup, and the intro story
// of the first launch.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIGraphics.h"
#include "ui/MenuItem.h"
#include "ui/UIManager.h"

namespace Marrowick {

class LogoScreen : public MenuItem {
public:
    engine::Ref<engine::UIImage> logo;
    engine::Ref<engine::UIImage> background;
    float fadeInTime = 1;
    float fadeOutTime = 1;
    bool isBackPressed = false;

    MenuType GetMenuType() override { return MenuType::LOGO_SCREEN; }
    void Awake() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    void OnBackPressed() override;

private:
    engine::Routine Fade(float from, float to, float seconds, bool show);
};

class MenuLoading : public MenuItem, public IEpisodeLoader {
public:
    engine::Ref<engine::UIImage> progressBar;
    engine::Ref<engine::Text> progression;
    engine::Ref<engine::Text> DownloadStatus;
    static constexpr float MIN_LOADING_TIME = 1;
    int currentEpisode = -1;
    bool isBackPressed = false;

    MenuType GetMenuType() override { return MenuType::MENU_LOADING; }
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnBackPressed() override;

    void StartLoadingProcess(int episode, std::function<void()> callbackDone) override;
    engine::Routine StartDownloadingAllAssets();
    bool IsLoadingEpisode() const { return loadingEpisode_; }
    // What the bar shows: the loader's progress, never going back while this screen shows
    // (the loader starts each of its phases at 0).
    float ShownProgress() const { return shownProgress_; }

private:
    engine::Routine StartDownloadEpisode(int episode, std::function<void()> callbackDone);
    void ShowError(int episode, const std::string& error);
    // The error popup is waiting to be shown, shown, or hiding: the next attempt waits until
    // the player has closed it. A popup the manager refuses (another one is moving) is asked
    // for again each frame; one that cannot be shown within ERROR_POPUP_WAIT is given up.
    bool ErrorPopupOpen();
    void PushErrorPopup();
    static constexpr double ERROR_POPUP_WAIT = 5;
    struct ErrorPopup {
        std::string title, description;
        bool confirm = false;  // OK (try again) or Cancel (go back)
    };
    std::optional<ErrorPopup> errorToShow_;
    float shownProgress_ = 0;
    bool errorShown_ = false;
    // A menu lies under the loading menu (a level was asked for from a screen, not at boot).
    bool HasWayBack();
    // Leaves to the main menu without the episode: nothing is started, no heart is spent.
    engine::Routine GoBack();
    bool loadingEpisode_ = false;
    bool failed_ = false;      // an attempt of this episode failed
    bool leaveAsked_ = false;  // the player asked to go back
    double errorSince_ = 0;
};

class IntroScreen : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> touchToContinue;
    bool isIntroFinish = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // The intro animation's last event.
    void OnIntroFinish();

private:
    bool leaving_ = false;
};

void RegisterStartupScreens();

}  // namespace Marrowick
