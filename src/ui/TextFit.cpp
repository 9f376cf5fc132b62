/*
 * Remembers the text, font and rect size of the last measurement and returns at once while they
 * are unchanged, so the call from LateUpdate measures nothing in most frames.
 */
#include "ui/TextFit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"

namespace Marrowick {

void TextFit::Awake() {
    if (!text) text = gameObject()->GetComponent<engine::Text>();
    if (text) maxSize_ = text->fontSize;
}

int TextFit::Fit() {
    if (!text) return 0;
    engine::RectTransform* rect = text->rectTransform();
    if (!rect) return text->fontSize;
    const engine::Rect r = rect->rect();
    const auto font = text->EffectiveFont();
    if (text->text == fittedText_ && font.get() == fittedFont_ && r.width == fittedWidth_ && r.height == fittedHeight_)
        return text->fontSize;
    fittedText_ = text->text;
    fittedFont_ = font.get();
    fittedWidth_ = r.width;
    fittedHeight_ = r.height;
    if (maxSize_ <= 0) maxSize_ = text->fontSize;
    // A template size below minSize is kept: with maxSize_ 40 and minSize 48 the floor is 40, so
    // the loop does not run.
    const int floor = std::min(minSize, maxSize_);
    // Starting again from the largest size lets a shorter text or a wider rect grow back.
    text->fontSize = maxSize_;
    // Half a unit of slack: measures are whole pixels.
    auto fits = [&] {
        const engine::Vector2 need = text->PreferredSize();
        return text->wrap ? need.y <= r.height + 0.5f : need.x <= r.width + 0.5f;
    };
    while (text->fontSize > floor && !fits()) text->fontSize = std::max(floor, text->fontSize - 2);
    return text->fontSize;
}

}  // namespace Marrowick
