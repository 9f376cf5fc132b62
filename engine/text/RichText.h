#pragma once
// Rich-text markup: <color=#RRGGBB>, <color=#RRGGBBAA>, </color>, <size=N>,
// </size>, <b>, </b>. Tags nest. Anything else that looks like a tag (an
// unknown name, a bad value, a closing tag with nothing open) is kept as
// literal text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextSpan {
    std::u32string text;
    Color32 color;
    int size = 0;
    bool bold = false;
};

// Splits `utf8` into spans of one colour, size and weight. Adjacent spans
// with equal style are merged; empty spans are dropped.
std::vector<TextSpan> ParseRichText(std::string_view utf8, Color32 color, int size, bool bold);
// The same without interpreting tags: one span.
std::vector<TextSpan> PlainTextSpans(std::string_view utf8, Color32 color, int size, bool bold);
// The text with every recognised tag removed.
std::string StripRichText(std::string_view utf8);

}  // namespace engine
