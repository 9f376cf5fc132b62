/*
 * Keeps a timeline of input events and hands the due ones to Input as the caller's clock advances.
 * The builder methods append in any time order; the next Pump() sorts what is still pending and
 * moves a cursor through it. Pushed events stay in the list behind the cursor.
 */
#include "engine/input/InputScript.h"

#include <algorithm>

namespace engine {

void InputScript::Add(double time, const InputEvent& e) {
    events_.push_back({time, e});
    sorted_ = false;
}

void InputScript::Tap(double time, Vector2 screen, int fingerId) {
    InputEvent e;
    e.fingerId = fingerId;
    e.position = screen;
    e.kind = InputEvent::Kind::TouchDown;
    Add(time, e);
    e.kind = InputEvent::Kind::TouchUp;
    // The tiny offset sorts the up after its down, yet both usually fall due in the same Pump(),
    // which then holds the up back for the next one.
    Add(time + 1e-6, e);
}

double InputScript::Stroke(double start, const std::vector<Vector2>& points, double step, int fingerId, TouchType type) {
    if (points.empty()) return start;
    InputEvent e;
    e.fingerId = fingerId;
    e.type = type;
    e.kind = InputEvent::Kind::TouchDown;
    e.position = points.front();
    Add(start, e);
    double t = start;
    for (size_t i = 1; i < points.size(); ++i) {
        t += step;
        e.kind = InputEvent::Kind::TouchMove;
        e.position = points[i];
        Add(t, e);
    }
    // The up takes a step of its own: three points from 1.0 with step 0.1 give a down at 1.0,
    // moves at 1.1 and 1.2, and an up at 1.3, which is returned.
    t += step;
    e.kind = InputEvent::Kind::TouchUp;
    e.position = points.back();
    Add(t, e);
    return t;
}

void InputScript::Text(double time, std::string utf8) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = std::move(utf8);
    Add(time, e);
}

void InputScript::Key(double time, KeyCode key) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = key;
    Add(time, e);
    e.kind = InputEvent::Kind::KeyUp;
    Add(time + 1e-6, e);
}

void InputScript::SortPending() {
    if (sorted_) return;
    // Sorting starts at the cursor so that pushed events are not replayed. Being stable, it keeps
    // events of equal time in the order they were added.
    std::stable_sort(events_.begin() + static_cast<long>(next_), events_.end(),
                     [](const Timed& a, const Timed& b) { return a.time < b.time; });
    sorted_ = true;
}

void InputScript::Pump(double now) {
    SortPending();
    // Events of one finger are folded per frame, so a down and its up in the same
    // frame would cancel out: stop at an up that follows a down pushed this pump.
    std::vector<int> downs;
    // The small tolerance lets an event through when rounding leaves the clock just short of its
    // time.
    while (next_ < events_.size() && events_[next_].time <= now + 1e-9) {
        const InputEvent& e = events_[next_].event;
        bool isUp = e.kind == InputEvent::Kind::TouchUp || e.kind == InputEvent::Kind::TouchCancel;
        // Stopping, rather than skipping this one event, also holds back whatever follows it, so
        // the time order survives.
        if (isUp && std::find(downs.begin(), downs.end(), e.fingerId) != downs.end()) break;
        if (e.kind == InputEvent::Kind::TouchDown) downs.push_back(e.fingerId);
        Input::Push(e);
        ++next_;
    }
}

double InputScript::EndTime() const {
    double t = 0;
    for (const auto& e : events_) t = std::max(t, e.time);
    return t;
}

}  // namespace engine
