#pragma once
// The game headless as `marrowick` starts it, for tests and benchmarks alike (no test
// framework here): the headless drivers in one place, the data folders, the boot to a scene.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"

namespace harness {

// SDL's offscreen video and dummy audio drivers, unless the caller's environment names others.
void UseHeadlessDrivers();
// The same, as "NAME=value" entries for the environment of a spawned game.
std::vector<std::string> HeadlessEnv();

// The source tree: content/ and assets/ beside each other.
std::filesystem::path SourceRoot();
// The packaged data folder the app ships.
std::filesystem::path PackagedData();

struct GameStart {
    // "FIRST_PLAY" set: the main menu comes instead of the intro story.
    bool returningPlayer = true;
    // The packaged data folder; none leaves it as the caller set it.
    std::optional<std::filesystem::path> packaged = PackagedData();
    // The back end's settings file for the game's info (a missing file plays offline);
    // none skips the game's info, as the tests without a back end do.
    std::optional<std::filesystem::path> backendSettings;
    // After the texts are in, before the first scene (a save record to start from, ...).
    std::function<void(engine::Application&)> beforeScene;
    // Empty: no scene is loaded.
    std::string scene = "Shell";
    // The game stage beside the shell (what the levels play in).
    bool gameStage = false;
};

// A new player's services and texts, no scene: for a test that builds its own screen.
GameStart ServicesOnly();

// Before the application is made: drivers, "FIRST_PLAY", packaged folder, the game's types.
void PrepareStart(const GameStart& start);
engine::ApplicationOptions HeadlessOptions();
// On the application: content folders, the game's info, services, texts. Then, after
// `beforeScene`, the scene and the stage. Each says what went wrong; empty when nothing did.
std::string BootServices(engine::Application& app, const GameStart& start);
std::string OpenScene(const GameStart& start);
// All of it; what went wrong, empty when nothing did.
std::string Launch(std::unique_ptr<engine::Application>& app, const GameStart& start = {});

}  // namespace harness
