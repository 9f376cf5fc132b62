#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace engine {

Graphic* Button::Target() const { return targetGraphic ? targetGraphic : GetComponent<Graphic>(); }

bool Button::IsInteractable() const { return interactable && ui::GroupInteractable(gameObject()); }

void Button::ApplyLook() {
    Graphic* g = Target();
    if (!g || !engine::IsAlive(g)) return;
    // The graphic's own colour is the base that the tint multiplies.
    if (!baseKnown_) {
        base_ = g->color;
        baseKnown_ = true;
    }
    Color tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
    g->color = {base_.r * tint.r, base_.g * tint.g, base_.b * tint.b, base_.a * tint.a};
}

void Button::Press() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyLook();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyLook();
}

void Button::OnPointerExit(PointerEventData&) {
    pressed_ = false;
    ApplyLook();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

RectTransform* ScrollRect::View() const {
    return viewport ? viewport : dynamic_cast<RectTransform*>(transform());
}

Vector2 ScrollRect::Range() const {
    if (!content) return {};
    Rect c = content->rect(), v = View()->rect();
    return {std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)};
}

Vector2 ScrollRect::normalizedPosition() const {
    if (!content) return {};
    Vector2 range = Range();
    // Offset of the content's left/bottom edge from the viewport's, in view space.
    Vector3 c0[4], v0[4];
    content->GetWorldCorners(c0);
    View()->GetWorldCorners(v0);
    Vector3 cl = View()->InverseTransformPoint(c0[0]);
    Vector3 vl = View()->InverseTransformPoint(v0[0]);
    float nx = range.x > 0 ? std::clamp((vl.x - cl.x) / range.x, 0.0f, 1.0f) : 0;
    float ny = range.y > 0 ? std::clamp((vl.y - cl.y) / range.y, 0.0f, 1.0f) : 0;
    return {nx, ny};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    if (!content) return;
    Vector2 cur = normalizedPosition();
    Vector2 range = Range();
    Vector2 ap = content->anchoredPosition();
    if (horizontal) ap.x -= (std::clamp(n.x, 0.0f, 1.0f) - cur.x) * range.x;
    if (vertical) ap.y -= (std::clamp(n.y, 0.0f, 1.0f) - cur.y) * range.y;
    MoveTo(ap);
}

void ScrollRect::MoveTo(Vector2 ap) {
    Vector2 before = content->anchoredPosition();
    content->SetAnchoredPosition(ap);
    content->UpdateLayout();
    // Clamp so the content never leaves the viewport.
    Vector2 n = normalizedPosition();
    Vector2 range = Range();
    Vector3 c0[4], v0[4];
    content->GetWorldCorners(c0);
    View()->GetWorldCorners(v0);
    Vector3 cl = View()->InverseTransformPoint(c0[0]);
    Vector3 vl = View()->InverseTransformPoint(v0[0]);
    float offX = vl.x - cl.x, offY = vl.y - cl.y;
    Vector2 fix = ap;
    if (offX < 0) fix.x += offX;
    if (offX > range.x) fix.x += offX - range.x;
    if (offY < 0) fix.y += offY;
    if (offY > range.y) fix.y += offY - range.y;
    if (!(fix == ap)) {
        content->SetAnchoredPosition(fix);
        content->UpdateLayout();
        n = normalizedPosition();
    }
    if (!(content->anchoredPosition() == before)) onValueChanged.Invoke(n);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    dragging_ = true;
    // From the press, so the drag threshold's distance is not lost.
    lastDragPos_ = e.pressPosition;
    velocity_ = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!content) return;
    // Screen pixels to the content's parent space.
    float scale = transform()->lossyScale().x;
    if (scale == 0) scale = 1;
    Vector2 d = (e.position - lastDragPos_) / scale;
    lastDragPos_ = e.position;
    Vector2 ap = content->anchoredPosition();
    if (horizontal) ap.x += d.x;
    if (vertical) ap.y += d.y;
    MoveTo(ap);
    float dt = Time::unscaledDeltaTime();
    if (dt > 0) velocity_ = {horizontal ? d.x / dt : 0, vertical ? d.y / dt : 0};
}

void ScrollRect::LateUpdate() {
    if (dragging_ || !inertia || !content) return;
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0 || (std::fabs(velocity_.x) < 1 && std::fabs(velocity_.y) < 1)) {
        velocity_ = {};
        return;
    }
    Vector2 ap = content->anchoredPosition() + velocity_ * dt;
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    MoveTo(ap);
}

void RegisterWidgetComponents() {
    auto& reg = ComponentRegistry::Instance();
    reg.Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("onClick", &Button::onClick)
        .Method("Press", &Button::Press)
        .Method("SetInteractable", &Button::SetInteractable)
        .Base<Behaviour>();
    reg.Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .MethodFn<float>("SetHorizontalNormalizedPosition",
                         [](ScrollRect& s, float v) { s.SetHorizontalNormalizedPosition(v); })
        .Base<Behaviour>();
}

}  // namespace engine
