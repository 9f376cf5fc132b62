#pragma once
// Interactive widgets: a button with normal, pressed and disabled looks and a
// press callback list, and a scroll view whose content follows drags and whose
// position reads as a normalised 0..1 value.
#include "engine/core/CallbackList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerExitHandler {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // defaults to a graphic on the same object
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    CallbackList<> onClick;

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    void SetInteractable(bool v) { interactable = v; ApplyLook(); }
    // Presses the button as a tap would.
    void Press();

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnEnable() override { ApplyLook(); }
    void LateUpdate() override { ApplyLook(); }

private:
    void ApplyLook();
    Graphic* Target() const;
    bool pressed_ = false;
    Color base_ = Color::White();
    bool baseKnown_ = false;
};

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // defaults to this object's rect
    bool horizontal = true;
    bool vertical = false;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    CallbackList<Vector2> onValueChanged;

    // 0 = content's left (bottom) edge at the viewport's, 1 = right (top) edge.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, normalizedPosition().y}); }
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    void OnInitializePotentialDrag(PointerEventData&) override { velocity_ = {}; }
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override { dragging_ = false; }
    void LateUpdate() override;

private:
    RectTransform* View() const;
    // How far the content can move (content size - viewport size, at least 0).
    Vector2 Range() const;
    void MoveTo(Vector2 anchored);
    bool dragging_ = false;
    Vector2 velocity_;
    Vector2 lastDragPos_;
};

void RegisterWidgetComponents();

}  // namespace engine
