#pragma once
#include <filesystem>

namespace engine {
class Application;
}

namespace Marrowick {
// The menu manager, the fade, the menus, the popups, the colour grid and the start-up
// stand-in, for templates and scenes.
void RegisterUIShellTypes();
// content/ui: the menu and popup templates, their assets and the shell scene.
void AddUIShellContent(engine::Application& app, const std::filesystem::path& root);
}  // namespace Marrowick
