#include "recognition/BubbleLabel.h"

// The engine's UI text component is not built yet: until it is, the bubble keeps its
// text in PredictionDialog::CurrentText() only. Then: GetComponent<engine::Text>() and
// label->SetText(text).
namespace Marrowick::BubbleLabel {
engine::Text* Find(engine::GameObject*) { return nullptr; }
void Set(engine::Text*, const std::string&) {}
}  // namespace Marrowick::BubbleLabel
