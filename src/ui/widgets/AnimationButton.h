#pragma once
// A button that plays its animation controller's "idle", "hover" (held) and "release" (tapped)
// triggers, and calls a long-press list once per hold of `longPressedTimer` seconds.
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace Marrowick {

class AnimationButton : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerClickHandler {
public:
    engine::CallbackList<> OnLongPressedEvent;
    float longPressedTimer = 1;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Animator> animator;
    float ticker = 0;
    bool isHolding = false;
    bool hasLongPressedEvent = false;
    engine::CallbackList<> clickEvent;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void OnPointerExit(engine::PointerEventData&) override;
    void OnPointerClick(engine::PointerEventData&) override;

private:
    bool Interactable() const;
    void Trigger(const char* name);
};

}  // namespace Marrowick
