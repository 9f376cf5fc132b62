#pragma once
// Turns SDL events into engine input events.
#include <functional>

#include <SDL2/SDL.h>

#include "engine/input/Input.h"

namespace engine {

class SdlInput {
public:
    // Maps window pixels (top-left origin) to screen pixels (bottom-left origin).
    using Mapper = std::function<Vector2(float windowX, float windowY)>;
    // Maps normalised touch-device coordinates (0..1, top-left origin).
    using NormalisedMapper = std::function<Vector2(float nx, float ny)>;

    SdlInput(Mapper fromWindow, NormalisedMapper fromNormalised)
        : fromWindow_(std::move(fromWindow)), fromNormalised_(std::move(fromNormalised)) {}

    // Pushes the input event that `e` stands for; false when it is not input.
    bool Handle(const SDL_Event& e);

private:
    Mapper fromWindow_;
    NormalisedMapper fromNormalised_;
    bool mouseDown_ = false;
};

}  // namespace engine
