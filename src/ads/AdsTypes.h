#pragma once
// Registers the advertising components with the engine's component registry.
namespace Marrowick {
void RegisterAdsTypes();
}
