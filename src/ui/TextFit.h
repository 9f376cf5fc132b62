#pragma once
// Shrinks a label's font size, step by step down to `minSize`, until its text fits its rect
// (the rect's width for one line, its height when the text wraps); the size the template
// gave is the largest it uses. Measures again whenever the text, its font or its rect change.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Font;
class Text;
}  // namespace engine

namespace Marrowick {

class TextFit : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;
    int minSize = 48;  // 24 px at 540 x 960

    void Awake() override;
    void LateUpdate() override { Fit(); }
    // Fits now; returns the size chosen.
    int Fit();

private:
    int maxSize_ = 0;
    std::string fittedText_;
    const engine::Font* fittedFont_ = nullptr;
    float fittedWidth_ = -1, fittedHeight_ = -1;
};

}  // namespace Marrowick
