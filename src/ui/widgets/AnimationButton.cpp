/*
 * Turns pointer events into animation triggers, a click list and a long-press list. A press starts
 * a hold by zeroing the ticker, Update counts it up, and release, exit or click ends the hold. The
 * handlers share isHolding and ticker.
 */
#include "ui/widgets/AnimationButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Widgets.h"

namespace Marrowick {

void AnimationButton::Awake() {
    if (!button) button = gameObject()->GetComponent<engine::Button>();
    if (!animator) animator = gameObject()->GetComponent<engine::Animator>();
    hasLongPressedEvent = OnLongPressedEvent.GetPersistentEventCount() + OnLongPressedEvent.GetRuntimeListenerCount() > 0;
}

void AnimationButton::OnEnable() {
    Trigger("idle");
    // Starting at the limit keeps Update idle until a press sets the ticker to zero.
    ticker = longPressedTimer;
    isHolding = false;
}

// With no button component the object counts as interactable.
bool AnimationButton::Interactable() const { return !button || button->IsInteractable(); }

void AnimationButton::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

void AnimationButton::OnPointerDown(engine::PointerEventData&) {
    // Listeners added after creation count too.
    hasLongPressedEvent = OnLongPressedEvent.GetPersistentEventCount() + OnLongPressedEvent.GetRuntimeListenerCount() > 0;
    if (hasLongPressedEvent) {
        isHolding = true;
        ticker = 0;
    }
    Trigger("hover");
}

void AnimationButton::OnPointerUp(engine::PointerEventData&) {
    isHolding = false;
    ticker = longPressedTimer;
}

void AnimationButton::OnPointerExit(engine::PointerEventData&) {
    Trigger("idle");
    isHolding = false;
}

void AnimationButton::OnPointerClick(engine::PointerEventData&) {
    Trigger("release");
    isHolding = false;
    // A long press does not cancel the click: both lists can run for one hold.
    if (Interactable()) clickEvent.Invoke();
}

void AnimationButton::Update() {
    if (!Interactable() || !isHolding || ticker >= longPressedTimer) return;
    ticker += engine::Time::deltaTime();
    // The ticker stays at the limit until the next press, so the list runs once per hold.
    if (ticker >= longPressedTimer) {
        // With a limit of 1 and frames of 0.4 seconds, the ticker reads 0.4, 0.8, then 1.2, which
        // is cut to 1 as the list runs.
        ticker = longPressedTimer;
        OnLongPressedEvent.Invoke();
    }
}

}  // namespace Marrowick
