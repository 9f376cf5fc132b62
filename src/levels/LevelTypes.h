#pragma once
namespace Marrowick {
// The level flow, the result screen, the tutorial, the dialogue and the drawing stage
// (drawing module, capture, store, picker) for templates and scenes.
void RegisterLevelTypes();
}  // namespace Marrowick
