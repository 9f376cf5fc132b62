#pragma once
// The drawing screen's countdown after a correct guess: shows the seconds left, fires "Tick" on
// each, starts again from GameSettings::ExtraSeconds on every touch and raises the result channel
// with true once it has gone below zero. Disabling the component (or its object) stops it without
// a raise; enabling it again starts a fresh count. Suspended (a popup over the drawing screen), it
// holds its number; resumed, the running second starts again.
#include <string>

#include "core/events/Channels.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace Marrowick {

class Ticker : public engine::Behaviour {
public:
    BoolEvent* ResultEvent = nullptr;
    engine::Ref<engine::Text> Timer;
    engine::Ref<engine::Animator> animator;
    engine::RoutineHandle countdown;
    int currentTicker = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool IsCounting() const { return IsRoutineRunning(countdown); }
    void SetSuspended(bool suspended);
    bool IsSuspended() const { return suspended_; }

private:
    engine::Routine Countdown();
    void ShowCurrent();
    // When the running second began (scaled time); a touch moves it on.
    double secondStart_ = 0;
    bool suspended_ = false;
};

}  // namespace Marrowick
