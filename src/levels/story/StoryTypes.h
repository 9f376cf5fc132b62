#pragma once

namespace Marrowick {

// Registers the story's components (episodes, cinematics, dialogue) and the reward
// components with the component registry.
void RegisterStoryTypes();

}  // namespace Marrowick
