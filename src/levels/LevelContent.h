#pragma once
// What the level flow adds at start-up: its scene and templates, the level art, the
// packaged content source, the level table of the packaged configuration (until the
// boot sequence sets it) and the recognition labels.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelInfoParams.h"

namespace engine {
class Application;
}

namespace Marrowick {

// root: the source tree (content/ and assets/ beside each other).
void AddLevelContent(engine::Application& app, const std::filesystem::path& root);
// Loads the game stage (drawing stage, spawner, win overlay) next to the current scene
// and the level of the round record. False when the stage scene is missing.
bool LoadGameStage();
// "LevelsInfo" of a GameConfig JSON file; none (logged) when the file or the table is unusable.
std::optional<std::vector<LevelInfoParams>> ReadLevelsInfo(const std::filesystem::path& file);

}  // namespace Marrowick
