#pragma once
// Lays rich text out in lines: runs per face, word wrapping in a box, line
// breaks, alignment. Coordinates are pixels, origin at the top-left of the
// text's image, y growing downward.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/Font.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    std::shared_ptr<Font> font;
    int size = 32;  // pixels (SDL2_ttf point size at 72 dpi)
    Color32 color{255, 255, 255, 255};
    bool bold = false;
    int boxWidth = 0;   // 0: no wrapping, the image is as wide as the text
    int boxHeight = 0;  // 0: the image is as high as the text
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;          // wrap words at boxWidth (when boxWidth > 0)
    bool richText = true;      // interpret <color>, <size>, <b>
    float lineSpacing = 1.0f;  // multiplier of each line's height
    int outline = 0;           // outline width in pixels, 0: none
    Color32 outlineColor{0, 0, 0, 255};
};

// One piece of a line drawn with one face, size, weight and colour.
struct TextRun {
    std::string utf8;
    int face = 0;  // index into Font::Faces()
    int size = 0;
    bool bold = false;
    Color32 color;
    int x = 0;    // left edge in the image
    int top = 0;  // top of the face's line box (baseline - ascent)
    int width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;
    int x = 0, top = 0;  // position of the line in the image
    int width = 0;       // without trailing spaces
    int height = 0;
    int baseline = 0;  // from the line's top
};

struct TextLayout {
    std::vector<TextLine> lines;
    int contentWidth = 0;   // widest line
    int contentHeight = 0;  // all lines
    int imageWidth = 0;     // boxWidth or contentWidth
    int imageHeight = 0;    // boxHeight or contentHeight
    int outline = 0;        // drawn around each run's glyphs, included in the content size
    Color32 outlineColor;
    // Code points drawn with a face that has no glyph for them (shown as boxes).
    std::vector<char32_t> missingGlyphs;
};

// Builds the layout of `text` in `style`. An empty font gives an empty layout.
TextLayout LayoutText(std::string_view text, const TextStyle& style);

}  // namespace engine
