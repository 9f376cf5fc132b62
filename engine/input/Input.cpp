/*
 * Collects raw events in a queue and folds them once per frame into one shared state that the
 * queries read. Pushing changes nothing visible until BeginFrame() runs, which first ages last
 * frame's touches, then empties the per-frame key sets and text, then applies the queue in arrival
 * order. Mouse buttons have no state of their own: they are answered from the touch with finger id
 * 0.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <set>

namespace engine {
namespace {

// `held` lasts from a key's down to its up, while `down`, `up` and `typed` are rebuilt by each
// BeginFrame().
struct State {
    std::vector<InputEvent> queue;
    std::vector<Touch> touches;
    std::set<KeyCode> held, down, up;
    Vector2 mouse;
    std::string typed;
};

State& S() {
    static State s;
    return s;
}

// Returns a pointer into the list, so it is valid only until the list grows or shrinks; null when
// no touch has that id.
Touch* FindTouch(std::vector<Touch>& list, int id) {
    for (auto& t : list)
        if (t.fingerId == id) return &t;
    return nullptr;
}

}  // namespace

void Input::Push(const InputEvent& e) { S().queue.push_back(e); }

void Input::BeginFrame() {
    State& s = S();
    // Touches that ended last frame are gone; the rest are stationary until moved.
    std::erase_if(s.touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        // Cleared here because the moves of the coming frame are added up in it.
        t.deltaPosition = {};
    }
    s.down.clear();
    s.up.clear();
    s.typed.clear();

    auto events = std::move(s.queue);
    // A moved-from vector has unspecified content, so it is cleared explicitly.
    s.queue.clear();
    for (const auto& e : events) {
        using K = InputEvent::Kind;
        if (e.kind == K::KeyDown) {
            // A repeated down for a key that is still held is no new press. A down and up in one
            // fold leave the key in both `down` and `up` but not in `held`.
            if (!s.held.count(e.key)) s.down.insert(e.key);
            s.held.insert(e.key);
            continue;
        }
        if (e.kind == K::KeyUp) {
            s.held.erase(e.key);
            s.up.insert(e.key);
            continue;
        }
        if (e.kind == K::Text) {
            s.typed += e.text;
            continue;
        }
        // Events of any finger get here, so the mouse position is that of the last touch event
        // folded.
        s.mouse = e.position;
        Touch* t = FindTouch(s.touches, e.fingerId);
        switch (e.kind) {
            case K::TouchDown: {
                if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
                    // A second down without an up: treat it as a move.
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                    break;
                }
                Touch n;
                n.fingerId = e.fingerId;
                n.position = n.rawPosition = e.position;
                n.phase = TouchPhase::Began;
                n.type = e.type;
                n.pressure = e.pressure;
                n.maximumPossiblePressure = e.maximumPressure;
                // A touch of this finger that ended earlier in the same fold is overwritten in
                // place, which keeps one entry per finger id.
                if (t) *t = n;
                else s.touches.push_back(n);
                break;
            }
            case K::TouchMove:
                if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) break;
                // Several moves in a frame add up: from x 10 to 14 to 20 gives a delta of 4 + 6 =
                // 10.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->pressure = e.pressure;
                // A touch that began in this fold keeps Began even if it also moved, so the start
                // of a touch is not missed.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                break;
            case K::TouchUp:
            case K::TouchCancel:
                if (!t) break;
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                // The entry stays in the list so that this frame can see the end; the next
                // BeginFrame() removes it.
                t->phase = e.kind == K::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
                break;
            default: break;
        }
    }
}

void Input::Reset() { S() = State{}; }

const std::string& Input::inputString() { return S().typed; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    // The default Touch has finger id 0 and phase Began, so check touchCount() rather than the
    // result.
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::touchSupported() { return true; }

Vector2 Input::mousePosition() { return S().mouse; }

bool Input::GetMouseButton(int button) {
    if (button != 0) return false;
    const Touch* t = FindTouch(S().touches, 0);
    return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}
bool Input::GetMouseButtonDown(int button) {
    const Touch* t = button == 0 ? FindTouch(S().touches, 0) : nullptr;
    return t && t->phase == TouchPhase::Began;
}
bool Input::GetMouseButtonUp(int button) {
    const Touch* t = button == 0 ? FindTouch(S().touches, 0) : nullptr;
    return t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
}

bool Input::GetKey(KeyCode key) { return S().held.count(key) > 0; }
bool Input::GetKeyDown(KeyCode key) { return S().down.count(key) > 0; }
bool Input::GetKeyUp(KeyCode key) { return S().up.count(key) > 0; }
bool Input::BackPressed() { return GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::Back); }

}  // namespace engine
