#pragma once
namespace Marrowick {
// Registers the interface widgets (their fields and the methods templates call) with the
// component registry.
void RegisterUIWidgets();
}  // namespace Marrowick
