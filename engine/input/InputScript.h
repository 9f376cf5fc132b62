#pragma once
// Scripted input for tests and headless runs: timed events pushed into Input as
// the clock passes their time.
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class InputScript {
public:
    struct Timed {
        double time = 0;
        InputEvent event;
    };

    void Add(double time, const InputEvent& e);
    void Tap(double time, Vector2 screen, int fingerId = 0);
    // A stroke through `points` (screen pixels): down at the first, one move per
    // further point every `step` seconds, up at the last. Returns the end time.
    double Stroke(double start, const std::vector<Vector2>& points, double step, int fingerId = 0,
                  TouchType type = TouchType::Direct);
    void Key(double time, KeyCode key);
    // Text typed at `time` (UTF-8), as a keyboard's text input reports it.
    void Text(double time, std::string utf8);

    // Pushes every event due by `now` (in time order). Call before Input::BeginFrame.
    void Pump(double now);
    bool Finished() const { return next_ >= events_.size(); }
    double EndTime() const;
    void Clear() {
        events_.clear();
        next_ = 0;
    }

private:
    void SortPending();
    std::vector<Timed> events_;
    size_t next_ = 0;
    bool sorted_ = true;
};

}  // namespace engine
