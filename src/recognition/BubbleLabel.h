#pragma once
// The bubble's text label (the engine's UI text component), kept to this one place.
#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Marrowick::BubbleLabel {
// The text component on the object; null when it has none.
engine::Text* Find(engine::GameObject* go);
void Set(engine::Text* label, const std::string& text);
}  // namespace Marrowick::BubbleLabel
