#pragma once
// A CPU image of rendered text, ready to be uploaded as a texture.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// RGBA8, 4 bytes per pixel, rows tightly packed (stride = width * 4).
// Row 0 is the TOP row (top-left origin, like SDL surfaces); GL uploads
// must flip rows or texture coordinates. Alpha is straight (not
// premultiplied); pixels the text does not touch are (0, 0, 0, 0).
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Color32 At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine
