#pragma once
// What the executable sets up before the first scene: every game type in the
// component registry, the content folders, and the services every screen uses
// (texts in the player's language, sounds).
#include <filesystem>

namespace engine {
class Application;
}

namespace Marrowick {

void RegisterGameTypes();

// root: the source tree (content/ and assets/ beside each other).
void AddContentFolders(engine::Application& app, const std::filesystem::path& root);

// A persistent object with Localization (the stored or device language, loaded)
// and SoundSystem (the six clips); starts the music.
void CreateGameServices(engine::Application& app, const std::filesystem::path& root);

// Runs frames until the language's texts are in (at most maxFrames).
void WaitForTexts(engine::Application& app, int maxFrames = 240);

// Queues a drawing file (world coordinates) as touches through the main camera,
// one sample per frame, starting after `delay` seconds; false when the file is unusable.
bool ScriptDrawing(engine::Application& app, const std::filesystem::path& file, double delay);

}  // namespace Marrowick
