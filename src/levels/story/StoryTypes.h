#pragma once

#include <filesystem>

namespace engine {
class Application;
}

namespace Marrowick {

// Registers the story's components (episodes, cinematics, dialogue) and the reward
// components with the component registry.
void RegisterStoryTypes();

// The story's screens (searched before the shell's placeholders of the same names), its
// channels, the scene and icon pictures.
// root: the source tree (content/ and assets/ beside each other).
void AddStoryContent(engine::Application& app, const std::filesystem::path& root);
// The persistent SOHolder (once the shared records are findable).
void CreateStoryHolder();

}  // namespace Marrowick
