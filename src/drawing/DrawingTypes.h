#pragma once

namespace Marrowick {

// Registers the drawing components with the component registry.
void RegisterDrawingTypes();

}  // namespace Marrowick
