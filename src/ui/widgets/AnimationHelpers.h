#pragma once
// Small helpers that start an animation or a particle effect when their object is shown, relay
// animation events, or remove their object.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class ParticleEmitter;
}  // namespace engine

namespace Marrowick {

// An animation event at the end of a clip calls OnEndAnimationCall, which calls `callback`.
class AnimationEventDelegate : public engine::Behaviour {
public:
    std::function<void()> callback;
    void OnEndAnimationCall();
};

// Plays the state `triggerValue` at once whenever the object is shown.
class PlayStateWhenShown : public engine::Behaviour {
public:
    std::string triggerValue;
    engine::Ref<engine::Animator> animator;
    void OnEnable() override;
};

// After `DelayTime` seconds shown, fires `triggerValue` every `nextTriggerTime` seconds; "Idle"
// when hidden.
class AutoTriggerAnimation : public engine::Behaviour {
public:
    float DelayTime = 5;
    float nextTriggerTime = 1;
    std::string triggerValue;
    engine::Ref<engine::Animator> animator;
    engine::RoutineHandle routine;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Repeat();
};

// Plays its particle system while shown.
class ParticlesWhenShown : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleEmitter> particles;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

// Fires `triggerValue` (when set) on its animation controller whenever shown.
class PlayDefaultAnim : public engine::Behaviour {
public:
    std::string triggerValue;
    void OnEnable() override;
};

// DestroySelf (an animation event) removes the object.
class DestroyScript : public engine::Behaviour {
public:
    void DestroySelf();
};

}  // namespace Marrowick
