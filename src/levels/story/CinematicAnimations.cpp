/*
 * Passes animation events on: the ends of cinematics and entrances are raised on event channels,
 * and episode 4's cues become animator triggers on its guests.
 */
#include "levels/story/CinematicAnimations.h"

#include "core/events/GameEvent.h"
#include "engine/anim/Animator.h"
#include "levels/story/SOHolder.h"

namespace Marrowick {

namespace {
// The channel set on the component, else the holder's.
BasicEvent* Or(BasicEvent* own, BasicEvent* SOHolder::*field) {
    // The component's own channel replaces the holder's, so only one of them is raised. With
    // neither, the result is null and callers raise nothing.
    if (own) return own;
    SOHolder* holder = SOHolder::Instance();
    return holder ? holder->*field : nullptr;
}

// An unset animator is skipped, so the rest of a group cue still plays.
void Fire(engine::Ref<engine::Animator>& a, const char* trigger) {
    if (a) a->SetTrigger(trigger);
}
}  // namespace

void CinematicAnimations::OnEndAnimationSequence() {
    if (BasicEvent* e = Or(EndAnimationSequencesEvent, &SOHolder::EndAnimationSequencesEvent)) e->Raise();
}

void CinematicAnimations::OnEndEntranceAnimation() {
    if (BasicEvent* e = Or(EndEntranceAnimationEvent, &SOHolder::EndEntranceAnimationEvent)) e->Raise();
}

void Episode4::TriggerGuestsIdle() {
    // The guests rest in different states: Guest2 gets "Stand" where the others get "Idle".
    Fire(Guest1, "Idle");
    Fire(Guest2, "Stand");
    Fire(Girl, "Idle");
    Fire(Bully, "Idle");
}

void Episode4::TriggerGirlSurprise() {
    Fire(Girl, "Surprise");
    Fire(Guest1, "Surprise");
    Fire(Guest2, "Surprise");
}

void Episode4::GirlBirdayCake() { Fire(Girl, "birthday-cake"); }

void Episode4::StartBirdayCake() {
    Fire(Girl, "Idle");
    Fire(Guest1, "Dance");
    Fire(Guest2, "Dance");
}

void Episode4::StartWineBottle() {
    Fire(Girl, "Idle");
    Fire(Guest1, "Dance");
    Fire(Guest2, "Dance");
}

}  // namespace Marrowick
