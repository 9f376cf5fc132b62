#pragma once
// Interactive widgets: a button with normal, pressed and disabled looks and a
// press callback list, and a scroll view whose content follows drags and whose
// position reads as a normalised 0..1 value.
#include <string>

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
    Ref<Graphic> targetGraphic;  // defaults to a graphic on the same object
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    CallbackList<> onClick;
    // A tap on the button while it alone is switched off (its group takes input): a place to say why.
    CallbackList<> onDisabledClick;

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    void SetInteractable(bool v) {
        interactable = v;
        ApplyLook();
    }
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
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // defaults to this object's rect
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

class Text;

// A one-line text entry. A tap focuses it (one field at a time); text typed while focused
// (Input::inputString) is added up to `characterLimit` characters (0: no limit), control
// characters and broken UTF-8 left out; Backspace takes the last character away; Return, a
// touch elsewhere or disabling ends the edit. `textComponent` shows the text, with a blinking
// caret while focused; `placeholder` shows while the text is empty and the field unfocused.
class InputField : public Behaviour, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<GameObject> placeholder;
    std::string text;
    int characterLimit = 0;
    bool interactable = true;
    CallbackList<std::string> onValueChanged;
    CallbackList<std::string> onEndEdit;

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Replaces the text (cut to the limit) and tells onValueChanged when it changed.
    void SetText(std::string value);
    // The text's characters (code points).
    static size_t Length(const std::string& utf8);

    void OnPointerClick(PointerEventData&) override;
    void Start() override { Refresh(); }
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Refresh();
    bool focused_ = false;
};

void RegisterWidgetComponents();

}  // namespace engine
