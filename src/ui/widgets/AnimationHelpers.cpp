/*
 * Ties animations and particles to the enable and disable callbacks of their objects, with two
 * methods left for animation events to call. A missing animator, emitter or trigger name makes a
 * step do nothing.
 */
#include "ui/widgets/AnimationHelpers.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/GameObject.h"

namespace Marrowick {

void AnimationEventDelegate::OnEndAnimationCall() {
    // Calling an empty std::function would throw, so an unset callback is skipped.
    if (callback) callback();
}

void PlayStateWhenShown::OnEnable() {
    if (!animator) animator = gameObject()->GetComponent<engine::Animator>();
    if (animator && !triggerValue.empty()) animator->Play(triggerValue);
}

void AutoTriggerAnimation::Awake() {
    if (!animator) animator = gameObject()->GetComponent<engine::Animator>();
}

void AutoTriggerAnimation::OnEnable() {
    // Ending any earlier loop first keeps a single Repeat running.
    StopRoutine(routine);
    routine = StartRoutine(Repeat());
}

void AutoTriggerAnimation::OnDisable() {
    // The loop stops before "Idle" is set, so it cannot fire another trigger afterwards.
    StopRoutine(routine);
    if (animator) animator->SetTrigger("Idle");
}

engine::Routine AutoTriggerAnimation::Repeat() {
    // The delay is waited once per showing: with the defaults, triggers come after about 5, 6 and
    // 7 seconds.
    co_await engine::WaitForSeconds{DelayTime};
    // A zero or negative period would fire every frame at best; keep it to one frame's wait.
    for (;;) {
        if (animator && !triggerValue.empty()) animator->SetTrigger(triggerValue);
        co_await engine::WaitForSeconds{std::max(nextTriggerTime, 0.0f)};
    }
}

void ParticlesWhenShown::Awake() {
    if (!particles) particles = gameObject()->GetComponent<engine::ParticleEmitter>();
}

void ParticlesWhenShown::OnEnable() {
    if (particles) particles->Play();
}

void ParticlesWhenShown::OnDisable() {
    if (particles && particles->isPlaying()) particles->Stop();
}

void PlayDefaultAnim::OnEnable() {
    if (triggerValue.empty()) return;
    if (auto* a = gameObject()->GetComponent<engine::Animator>()) a->SetTrigger(triggerValue);
}

void DestroyScript::DestroySelf() { engine::Object::Destroy(gameObject()); }

}  // namespace Marrowick
