#pragma once
// The game headless through the real boot, for the scenario tests: the start as `marrowick`
// does it (HeadlessGame.h) failing the test where it fails, and the waits and taps the tests share.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "harness/HeadlessGame.h"
#include "engine/input/Input.h"
#include "engine/core/Math.h"
#include "ui/MenuItem.h"

namespace engine {
class Transform;
}

namespace harness {

using Marrowick::MenuType;

// The start as the executable does it: drivers, the game's types, the application, the
// content folders, the services, the texts, then the scene. Fails the test (fatally) when
// the application or the stage cannot be made; call it inside ASSERT_NO_FATAL_FAILURE.
void StartGame(std::unique_ptr<engine::Application>& app, const GameStart& start = {});
// The same on an application the test owns (made after PrepareStart).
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
