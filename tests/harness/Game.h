#pragma once
// The game headless through the real boot, for the scenario tests: the headless drivers in
// one place, the start as `marrowick` does it, and the waits and taps the tests share.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/core/Math.h"
#include "ui/MenuItem.h"

namespace engine {
class Transform;
}

namespace harness {

using Marrowick::MenuType;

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

// The start as the executable does it: drivers, the game's types, the application, the
// content folders, the services, the texts, then the scene. Fails the test (fatally) when
// the application or the stage cannot be made; call it inside ASSERT_NO_FATAL_FAILURE.
void StartGame(std::unique_ptr<engine::Application>& app, const GameStart& start = {});
// The same in two steps, for a test that owns its application: before it is made
// (drivers, "FIRST_PLAY", packaged folder, types), then on it (content to scene).
void PrepareStart(const GameStart& start);
engine::ApplicationOptions HeadlessOptions();
void BootApp(engine::Application& app, const GameStart& start);

// The current menu's type (MENU_DEFAULT when none).
MenuType Current();
// The top popup, or the current menu when no popup shows.
Marrowick::MenuItem* TopItem();
MenuType Top();
// The top popup's type (MENU_DEFAULT when none).
MenuType TopPopup();
// A menu transition runs.
bool InTransition();
// The fade screen is fully clear and no fade runs or waits.
bool FadeClear();

void Frames(engine::Application& app, int n);
// Frames until `done` holds (checked before each frame); false after `maxFrames`.
bool FramesUntil(engine::Application& app, const std::function<bool()>& done, int maxFrames);
// Frames until no menu transition runs and `done` holds (checked after each frame).
bool UntilSettled(engine::Application& app, const std::function<bool()>& done, int maxFrames = 600);

// The centre of a rect transform's world rectangle; none for anything else.
std::optional<engine::Vector2> CentreOf(engine::Transform* t);
// A tap at `p` (screen pixels) 0.02 s from now, then `frames` frames.
void TapAt(engine::Application& app, engine::Vector2 p, int frames);
// Taps the object at `path` below the top popup (or menu); false when it is not there.
bool TapOnTop(engine::Application& app, const std::string& path, int frames = 3);
// A key 0.02 s from now, then `frames` frames.
void PressKey(engine::Application& app, engine::KeyCode key, int frames);

// Two frames, then a screenshot `dir/name.png` (the folder made when missing).
bool Shot(engine::Application& app, const std::filesystem::path& dir, const std::string& name);
// build/screenshots/<area>, made when missing.
std::filesystem::path ShotsDir(const std::string& area);

}  // namespace harness
