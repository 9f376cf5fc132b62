/*
 * Translates one SDL event at a time into an engine event and pushes it to the Input queue, where
 * it waits for the next BeginFrame(). Mouse and fingers both become touch events, with positions
 * passed through the two mappers given at construction. Events that are filtered out or unknown
 * return false before anything is pushed.
 */
#include "engine/input/SdlInput.h"

namespace engine {
namespace {

// Keys not listed here become None, which Handle() drops, so a new KeyCode needs a line here
// before it can arrive from SDL.
KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_n: return KeyCode::N;
        case SDLK_p: return KeyCode::P;
        case SDLK_r: return KeyCode::R;
        case SDLK_s: return KeyCode::S;
        case SDLK_c: return KeyCode::C;
        default: return KeyCode::None;
    }
}

}  // namespace

bool SdlInput::Handle(const SDL_Event& e) {
    InputEvent out;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch screens also report synthetic mouse events; those are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::TouchDown : InputEvent::Kind::TouchUp;
            // Remembered because motion is reported with or without a button held, and only a drag
            // should become touch moves.
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            out.fingerId = 0;
            // Indirect lets users of the touch tell the mouse from a real finger, which is
            // reported as Direct.
            out.type = TouchType::Indirect;
            out.position = fromWindow_(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Without a press there is no touch to move, so hovering is dropped and does not
            // update the mouse position either.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
            out.kind = InputEvent::Kind::TouchMove;
            out.fingerId = 0;
            out.type = TouchType::Indirect;
            out.position = fromWindow_(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            out.kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::TouchDown
                       : e.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp
                                                : InputEvent::Kind::TouchMove;
            // Finger ids are large; keep them small and away from the mouse's 0.
            out.fingerId = 1 + static_cast<int>(e.tfinger.fingerId & 0xffff);
            // The id set above lies between 1 and 65536, since the mask keeps 16 bits: an SDL id
            // of 0x10002 becomes 1 + 2 = 3. Finger coordinates are normalised rather than in
            // pixels, hence the second mapper.
            out.position = fromNormalised_(e.tfinger.x, e.tfinger.y);
            out.pressure = e.tfinger.pressure;
            out.maximumPressure = 1.0f;
            out.type = TouchType::Direct;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so holding a key yields one KeyDown until it is released.
            if (e.key.repeat) return false;
            KeyCode k = MapKey(e.key.keysym.sym);
            if (k == KeyCode::None) return false;
            out.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            out.key = k;
            break;
        }
        case SDL_TEXTINPUT:
            out.kind = InputEvent::Kind::Text;
            // Copied into the event's own string, because the SDL event's buffer need not outlive
            // this call while the queue does.
            out.text = e.text.text;
            break;
        default: return false;
    }
    Input::Push(out);
    return true;
}

}  // namespace engine
