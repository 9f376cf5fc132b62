/*
 * Steps the alpha of Screen from its present value to 1 or 0, one fade at a time. Both trigger
 * methods build a Request and either hand it to Start or, while a fade runs, append it to queue_.
 * Start raises isInTransition and launches Fade, which on finishing clears the flag, starts the
 * next queued request and then runs its own callback.
 */
#include "ui/Transition.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace Marrowick {

void Transition::Awake() {
    SingletonComponent<Transition>::Awake();
    if (IsDuplicate()) return;
    SetOpacity(0);
}

bool Transition::IsScreenClear() const {
    return !isInTransition && queue_.empty() && (!Screen || Screen->color.a <= 0);
}

void Transition::SetOpacity(float a) {
    if (!Screen) return;
    Screen->color.a = a;
    Screen->raycastTarget = a > 0;
}

void Transition::TriggerTransitionIn(Callback callback, float speed) {
    Request r{true, std::move(callback), speed == -1 ? fadeTime : speed};
    if (isInTransition) {
        engine::Log::Warning("You should not call TriggerTransitionIn when transition progress is running, bro!");
        queue_.push_back(std::move(r));
        return;
    }
    Start(std::move(r));
}

void Transition::TriggerTransitionOut(Callback callback, float speed) {
    Request r{false, std::move(callback), speed == -1 ? fadeTime : speed};
    if (isInTransition) {
        engine::Log::Warning("You should not call TriggerTransitionOut when transition progress is running, bro!");
        queue_.push_back(std::move(r));
        return;
    }
    Start(std::move(r));
}

void Transition::Start(Request r) {
    isInTransition = true;
    if (r.in && Screen && !Screen->gameObject()->activeSelf()) Screen->gameObject()->SetActive(true);
    StartRoutine(Fade(std::move(r)));
}

engine::Routine Transition::Fade(Request r) {
    const float from = Screen ? Screen->color.a : 0, to = r.in ? 1.0f : 0.0f;
    const float duration = std::max(0.0f, r.duration);
    // SetOpacity leaves the target off at alpha 0, so a fade in from a clear screen would let taps
    // through until its first step.
    if (Screen) Screen->raycastTarget = true;
    for (float t = 0; t < duration;) {
        co_await engine::NextFrame{};
        t += engine::Engine::Get().time().unscaledDeltaTime;
        // From 0 to 1 over 2 seconds, t = 0.5 gives alpha 0.25. A duration of 0 skips the loop,
        // and with it this division.
        SetOpacity(from + (to - from) * std::min(1.0f, t / duration));
    }
    SetOpacity(to);
    isInTransition = false;
    // The next queued fade starts before this one's callback runs, so requests keep
    // their order even when the callback asks for another fade.
    if (!queue_.empty()) {
        Request next = std::move(queue_.front());
        queue_.pop_front();
        Start(std::move(next));
    }
    if (r.callback) r.callback();
}

}  // namespace Marrowick
