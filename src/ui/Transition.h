#pragma once
// The full-screen fade to and from an opaque image that the story uses between
// scenes, in real time (time scaling does not touch it). A fade asked for while
// another runs is logged and queued: it runs when the running one ends, so its
// callback is never lost. While the screen is not fully transparent it takes every
// tap, so the screens below ignore input during fades.
#include <deque>
#include <functional>

#include "core/Singletons.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"

namespace Marrowick {

class Transition : public Quillfen::Utilities::SingletonComponent<Transition> {
public:
    using Callback = std::function<void()>;

    engine::Ref<engine::Graphic> Screen;
    float fadeTime = 1;
    bool isInTransition = false;

    // speed: the duration in seconds, -1 for fadeTime.
    void TriggerTransitionIn(Callback callback = {}, float speed = -1);
    void TriggerTransitionOut(Callback callback = {}, float speed = -1);
    bool IsInTransition() const { return isInTransition; }
    // No fade running or queued and the screen fully transparent.
    bool IsScreenClear() const;
    size_t QueuedFades() const { return queue_.size(); }

    void Awake() override;

private:
    struct Request {
        bool in = true;
        Callback callback;
        float duration = 1;
    };
    void Start(Request r);
    void SetOpacity(float a);
    engine::Routine Fade(Request r);
    std::deque<Request> queue_;
};

}  // namespace Marrowick
