#pragma once
// The persistent component of the first scene: loads the save game, shows the logo, gets the
// device identity and the game configuration, makes sure the player's episode is loaded,
// loads the level and the game scene, then opens the main menu (or the intro on a first
// launch). Every wait on the way has a time-out and falls back as the loading steps say.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/GameConfig.h"
#include "core/Singletons.h"
#include "core/events/Channels.h"
#include "engine/core/Routine.h"

namespace engine {
class Application;
}

namespace Marrowick {

class GameInfo;
class SaveGameData;
class RoundInfo;

class Boot : public Quillfen::Utilities::SingletonPersistent<Boot> {
public:
    static constexpr const char* TAG = "[Boot]";
    static constexpr const char* FIRST_PLAY = "FIRST_PLAY";
    static constexpr const char* FIRST_INIT_FIREBASE = "FIRST_INIT_FIREBASE";
    static constexpr const char* GAME_SCENE = "game_new";
    static constexpr const char* INTRO_TEMPLATE = "Intro";
    // Seconds of the fade between the loading screen and the intro, each way.
    static constexpr float INTRO_FADE = 0.35f;
    // Time-outs (real seconds) of the waits on the way to the main menu.
    static constexpr double LOGO_WAIT = 5;
    static constexpr double IDENTITY_WAIT = 3;
    static constexpr double QFUID_WAIT = 8;
    static constexpr double CONFIG_WAIT = 30;
    static constexpr double SCENE_WAIT = 10;
    static constexpr double AD_SERVICE_WAIT = 5;

    GameInfo* gameInfo = nullptr;
    SaveGameData* gameData = nullptr;
    BasicEvent* InitFireBaseEvent = nullptr;
    BasicEvent* UpdateGameEvent = nullptr;
    RoundInfo* roundInfo = nullptr;
    // The menu manager's focus channel: a configuration that came after boot is applied
    // when the main menu gains focus.
    MenuTypeEvent* MenuFocusEvent = nullptr;
    bool ForceTestOfflineData = false;
    bool IsInternetConnected = false;
    bool isBootLoaded = false;

    // Kept for the subsystems that take them (ad timing, cross-promotion).
    AdsFrequencyDef adsFrequencyDef;
    bool showCrossPromote = false;

    bool IsBootLoaded() const { return isBootLoaded; }
    // Boot has ended and its first screen (main menu or intro) is up, no transition running.
    static bool IsReadyToPlay();
    bool HasPendingConfig() const { return pending_.has_value(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

    // Every configuration source delivers here. During boot it is applied at once; after
    // boot it is kept (RemoteConfig has cached it) and applied at the main menu.
    void OnGameConfigResponse(GameConfig config);
    void OnQFUIDCallback(std::string qfuid);
    // Applies a kept configuration, then re-clamps the level, rebuilds the level when its row
    // changed, and rebuilds the screens.
    void ApplyPendingConfig();
    // The main menu is up with nothing moving: no menu or popup transition, no popup, no fade
    // running, queued or left dark. Only then may a kept configuration rebuild the screens.
    static bool MainMenuAtRest();

private:
    engine::Routine Run();
    engine::Routine StartLoadingGame();
    engine::Routine WaitFor(std::function<bool()> done, double seconds, const char* what);
    void ApplyConfig(const GameConfig& config);
    int ClampedLevel() const;
    int LoadableLevel(int levelIndex) const;

    // Waits for the main menu to come to rest, then applies; ends when the player has left it.
    engine::Routine ApplyWhenAtRest();
    std::optional<GameConfig> pending_;
    bool applyWaiting_ = false;
    bool configApplied_ = false;
    bool focusListening_ = false;
};

void RegisterBootTypes();
// The start-up screens' templates (content/boot/menus), registered over the shell's stand-ins.
void AddBootContent(engine::Application& app, const std::filesystem::path& root);
// The build's description from its settings file, as the shared asset "GameInfo".
GameInfo* CreateGameInfo(engine::Application& app, const std::filesystem::path& settingsFile);

}  // namespace Marrowick
