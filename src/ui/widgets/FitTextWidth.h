#pragma once
// Shrinks a one-line label's font size until the text fits its rectangle's width (titles on
// ribbons and buttons differ a lot in length between languages), never below `minFontSize` (48
// canvas units: 24 screen pixels on the reference screen), and grows it back to `maxFontSize`
// when a shorter text comes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Font;
class Text;
}  // namespace engine

namespace Marrowick {

class FitTextWidth : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;
    int maxFontSize = 0;  // 0: the label's size when created
    int minFontSize = 48;

    void Awake() override;
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
    // Fits now (also when nothing seems to have changed).
    void Refit();

private:
    void Fit();
    std::string fitText_;
    const engine::Font* fitFont_ = nullptr;
    float fitWidth_ = -1;
};

}  // namespace Marrowick
