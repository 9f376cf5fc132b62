#pragma once

namespace Marrowick {

// Registers the save game, the colour shop and the round catalogue as data assets with
// the component registry, so asset files can create and wire them.
void RegisterProgressTypes();

}  // namespace Marrowick
