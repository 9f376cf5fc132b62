#pragma once
// Receives the animation events that end the cinematics and the entrances, and those that
// drive episode 4's party guests.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace Marrowick {

class BasicEvent;

class CinematicAnimations : public engine::Behaviour {
public:
    BasicEvent* EndAnimationSequencesEvent = nullptr;
    BasicEvent* EndEntranceAnimationEvent = nullptr;

    void OnEndAnimationSequence();
    void OnEndEntranceAnimation();
};

class Episode4 : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> Guest1, Guest2, Girl, Bully;

    void TriggerGuestsIdle();
    void TriggerGirlSurprise();
    void GirlBirdayCake();
    void StartBirdayCake();
    void StartWineBottle();
};

}  // namespace Marrowick
