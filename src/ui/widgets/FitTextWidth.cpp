/*
 * Fit remembers the text, font and width it last worked on, so the call in every LateUpdate
 * returns early until one of them changes. A real pass starts again from maxFontSize, which is how
 * a label grows back as well as shrinks.
 */
#include "ui/widgets/FitTextWidth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"

namespace Marrowick {

void FitTextWidth::Awake() {
    if (!text) text = gameObject()->GetComponent<engine::Text>();
    if (text && maxFontSize <= 0) maxFontSize = text->fontSize;
}

void FitTextWidth::Refit() {
    fitWidth_ = -1;
    Fit();
}

void FitTextWidth::Fit() {
    if (!text || maxFontSize <= 0) return;
    const float width = text->rectTransform()->rect().width;
    const engine::Font* font = text->EffectiveFont().get();
    if (text->text == fitText_ && font == fitFont_ && width == fitWidth_) return;
    fitText_ = text->text;
    fitFont_ = font;
    fitWidth_ = width;
    const int floor = std::min(minFontSize, maxFontSize);
    text->fontSize = maxFontSize;
    float needed = text->PreferredSize().x;
    // Text width grows about linearly with the size: jump close, then step down to be sure.
    if (needed > width && needed > 0) {
        // With maxFontSize 80, width 300 and needed 400 this gives 60. If that still measures too
        // wide, up to 16 steps of 2 follow; the floor wins over fitting.
        text->fontSize = std::max(floor, static_cast<int>(std::floor(maxFontSize * width / needed)));
        for (int guard = 0; guard < 16 && text->fontSize > floor && text->PreferredSize().x > width; ++guard)
            text->fontSize = std::max(floor, text->fontSize - 2);
    }
}

}  // namespace Marrowick
