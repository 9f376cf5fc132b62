#pragma once
// Scripts of pointer and key events for headless runs and content authors
// (`marrowick --input FILE`). One event a line, at a virtual time in seconds, in pixels
// of the 540 x 960 reference screen with the origin at the top-left corner (as in a
// screenshot):
//
//   # comment
//   0.5  tap  270 480
//   1.0  drag 0.4  100 300  200 300  300 320     (duration, then two or more points)
//   2.0  key  back                                (back, backspace or return)
//   2.5  text Ada Lovelace                        (typed text: the rest of the line, UTF-8)
//
// The events are replayed through the engine's input script, scaled to the real screen.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class InputScript;
}

namespace Marrowick {

struct ScriptedInput {
    static constexpr float REFERENCE_WIDTH = 540, REFERENCE_HEIGHT = 960;
    // Reference pixel (top-left origin) to screen pixel (bottom-left origin).
    static engine::Vector2 ToScreen(engine::Vector2 reference, int screenWidth, int screenHeight);
    // Adds every event of the text to `script`; false with `error` naming the line on
    // the first bad line (nothing is added then). `offset` shifts every time.
    static bool Parse(const std::string& text, int screenWidth, int screenHeight, engine::InputScript& script,
                      std::string& error, double offset = 0);
};

}  // namespace Marrowick
