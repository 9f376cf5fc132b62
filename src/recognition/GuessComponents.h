#pragma once
namespace Marrowick {
// Registers the drawing and recognition components (and the engine and game types they use)
// with the component registry, so templates can create and wire them.
void RegisterGuessComponents();
}  // namespace Marrowick
