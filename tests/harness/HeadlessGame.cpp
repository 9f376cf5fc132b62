/*
 * Starts the game without a display or sound device, in steps that report failure as text so that
 * callers with or without a test framework can use them. PrepareStart sets process-wide state and
 * comes before the application is constructed; BootServices then fills the application, and
 * OpenScene loads the scene last. Launch chains these steps, stopping at the first error.
 */
#include "harness/HeadlessGame.h"

#include <cstdlib>

#include "boot/Boot.h"
#include "boot/GameRuntime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "levels/LevelContent.h"

namespace harness {

namespace fs = std::filesystem;

namespace {
constexpr std::pair<const char*, const char*> kDrivers[] = {{"SDL_VIDEODRIVER", "offscreen"},
                                                            {"SDL_AUDIODRIVER", "dummy"}};
}

void UseHeadlessDrivers() {
    // The final 0 keeps a value already in the environment, so a caller can pick another driver.
    for (auto [name, value] : kDrivers) setenv(name, value, 0);
}

std::vector<std::string> HeadlessEnv() {
    std::vector<std::string> out;
    for (auto [name, value] : kDrivers) out.push_back(std::string(name) + "=" + value);
    return out;
}

fs::path SourceRoot() { return fs::path(MW_SOURCE_DIR); }
fs::path PackagedData() { return SourceRoot() / "assets" / "StreamingAssets"; }

GameStart ServicesOnly() {
    GameStart start;
    start.returningPlayer = false;
    start.scene.clear();
    return start;
}

void PrepareStart(const GameStart& start) {
    UseHeadlessDrivers();
    // A false returningPlayer writes nothing; it does not remove a value the store already holds.
    if (start.returningPlayer) engine::Preferences::Instance().SetInt("FIRST_PLAY", 1);
    if (start.packaged) engine::Paths::SetPackagedDataPath(*start.packaged);
    Marrowick::RegisterGameTypes();
}

engine::ApplicationOptions HeadlessOptions() {
    engine::ApplicationOptions o;
    o.headless = true;
    return o;
}

std::string BootServices(engine::Application& app, const GameStart& start) {
    if (!app.ok()) return "no application: " + app.error();
    Marrowick::AddContentFolders(app, SourceRoot());
    // The game's info is created ahead of the services, and the texts are waited for last, so
    // beforeScene and the scene run with them in.
    if (start.backendSettings) Marrowick::CreateGameInfo(app, *start.backendSettings);
    Marrowick::CreateGameServices(app, SourceRoot());
    Marrowick::WaitForTexts(app);
    return {};
}

std::string OpenScene(const GameStart& start) {
    // An empty scene name also skips the game stage, whatever gameStage says.
    if (start.scene.empty()) return {};
    engine::SceneManager::LoadScene(start.scene);
    if (start.gameStage && !Marrowick::LoadGameStage()) return "the game stage did not load";
    return {};
}

std::string Launch(std::unique_ptr<engine::Application>& app, const GameStart& start) {
    PrepareStart(start);
    // The caller's pointer is filled before the boot, so the application stays available to it
    // even when an error is returned.
    app = std::make_unique<engine::Application>(HeadlessOptions());
    if (std::string e = BootServices(*app, start); !e.empty()) return e;
    if (start.beforeScene) start.beforeScene(*app);
    return OpenScene(start);
}

}  // namespace harness
