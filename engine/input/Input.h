#pragma once
// Touches, mouse and keys of the current frame.
//
// Positions are screen pixels with the origin at the bottom-left corner. Events
// arrive from an InputSource (the SDL window, or a script in tests) and are folded
// into per-frame touch phases by BeginFrame(): a touch that began shows Began for
// one frame, then Moved or Stationary, then Ended (or Canceled) for one frame.
// With no touch screen, the left mouse button acts as touch 0.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class TouchType { Direct, Indirect, Stylus };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
    float pressure = 1.0f;
    float maximumPossiblePressure = 1.0f;
};

enum class KeyCode { None, Escape, Back, Space, Return, Backspace, Left, Right, Up, Down, Tab, N, P, R, S, C };

// One raw input event, as a source reports it.
struct InputEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, Text } kind = Kind::TouchDown;
    int fingerId = 0;
    Vector2 position;  // screen pixels, bottom-left origin
    float pressure = 1.0f;
    float maximumPressure = 1.0f;
    TouchType type = TouchType::Direct;
    KeyCode key = KeyCode::None;
    std::string text{};  // Text: what was typed (UTF-8)
};

class Input {
public:
    // Queues an event for the next BeginFrame().
    static void Push(const InputEvent& e);
    // Folds the queued events into this frame's touches and key states.
    static void BeginFrame();
    // Forgets every touch, key and queued event.
    static void Reset();

    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported();

    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Escape on desktop, the back key on a phone.
    static bool BackPressed();
    // Text typed this frame (UTF-8, in typing order; empty when none).
    static const std::string& inputString();
};

}  // namespace engine
