#pragma once
// Registers every UI component type with the component registry.
namespace engine {
void RegisterUIComponents();
}
