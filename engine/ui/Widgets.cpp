/*
 * Gives buttons, scroll areas and text fields their behaviour: pointer events change a widget's
 * state, the look is updated from it, and events tell listeners. A button tints its graphic from a
 * remembered base colour. A scroll area sends dragging, inertia and position changes through
 * MoveTo, which lays out the content and holds it within range. Text fields share one focus
 * reference, so activating one ends the edit in another, and the focused field reads the keyboard
 * in Update.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"

namespace engine {

// Falls back to a graphic on the button's own object when none is assigned.
Graphic* Button::Target() const { return targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>(); }

bool Button::IsInteractable() const { return interactable && ui::GroupInteractable(gameObject()); }

void Button::ApplyLook() {
    Graphic* g = Target();
    if (!g || !engine::IsAlive(g)) return;
    // The graphic's own colour is the base that the tint multiplies.
    if (!baseKnown_) {
        // Captured once, on the first call. Later calls start from this base and not from the
        // tinted colour, so tints never pile up: base 0.8 with a pressed tint of 0.5 shows 0.4,
        // and the release brings back 0.8.
        base_ = g->color;
        baseKnown_ = true;
    }
    // Disabled is tested first, so it wins over a press still held.
    Color tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
    g->color = {base_.r * tint.r, base_.g * tint.g, base_.b * tint.b, base_.a * tint.a};
}

// Checks the state itself because it is also registered as a method and can be called without a
// click.
void Button::Press() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyLook();
}

// Clears the press without asking whether the button is interactable, so one disabled while held
// does not stay pressed.
void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyLook();
}

void Button::OnPointerExit(PointerEventData&) {
    pressed_ = false;
    ApplyLook();
}

// The disabled event fires only when the button's own flag is off. A button blocked by its group
// goes on to Press, which turns it down silently.
void Button::OnPointerClick(PointerEventData&) {
    if (!interactable && ui::GroupInteractable(gameObject()) && isActiveAndEnabled()) {
        onDisabledClick.Invoke();
        return;
    }
    Press();
}

RectTransform* ScrollRect::View() const {
    return viewport ? viewport.Get() : dynamic_cast<RectTransform*>(transform());
}

// How far the content can travel per axis: 300 wide in a view of 200 gives 100, and content
// smaller than the view gives 0.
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
    // Both corners go into the view's local space, so the difference is in the same units as Range
    // even when the canvas is scaled.
    Vector3 cl = View()->InverseTransformPoint(c0[0]);
    Vector3 vl = View()->InverseTransformPoint(v0[0]);
    // With a range of 100 and the content's left edge 30 left of the view's, the result is 0.3. An
    // axis with no range reports 0 instead of dividing by zero.
    float nx = range.x > 0 ? std::clamp((vl.x - cl.x) / range.x, 0.0f, 1.0f) : 0;
    float ny = range.y > 0 ? std::clamp((vl.y - cl.y) / range.y, 0.0f, 1.0f) : 0;
    return {nx, ny};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    if (!content) return;
    Vector2 cur = normalizedPosition();
    Vector2 range = Range();
    Vector2 ap = content->anchoredPosition();
    // Moves by the difference from the current position. The sign is negative because the content
    // goes left or down as the value grows: from 0.2 to 0.7 with a range of 100 is -50.
    if (horizontal) ap.x -= (std::clamp(n.x, 0.0f, 1.0f) - cur.x) * range.x;
    if (vertical) ap.y -= (std::clamp(n.y, 0.0f, 1.0f) - cur.y) * range.y;
    MoveTo(ap);
}

// Requires content, which the callers check. It places the content first, measures where it ended
// up and then corrects it.
void ScrollRect::MoveTo(Vector2 ap) {
    Vector2 before = content->anchoredPosition();
    content->SetAnchoredPosition(ap);
    // The corners read below come from the laid-out position, so this must run before them.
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
    // The offset must lie between 0 and the range. Content 10 too far right has offX -10 and is
    // moved by -10; with a range of 100, an offset of 120 moves it back by 20.
    if (offX < 0) fix.x += offX;
    if (offX > range.x) fix.x += offX - range.x;
    if (offY < 0) fix.y += offY;
    if (offY > range.y) fix.y += offY - range.y;
    if (!(fix == ap)) {
        content->SetAnchoredPosition(fix);
        content->UpdateLayout();
        n = normalizedPosition();
    }
    // Compares the corrected position, so pushing against an end raises no event.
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
    // Avoids dividing by zero; otherwise a scale of 2 turns 10 screen pixels into 5 units.
    if (scale == 0) scale = 1;
    Vector2 d = (e.position - lastDragPos_) / scale;
    lastDragPos_ = e.position;
    Vector2 ap = content->anchoredPosition();
    if (horizontal) ap.x += d.x;
    if (vertical) ap.y += d.y;
    MoveTo(ap);
    float dt = Time::unscaledDeltaTime();
    // Speed of the latest drag step in units per second, which LateUpdate carries on with.
    // Unscaled time keeps it independent of the game's time scale.
    if (dt > 0) velocity_ = {horizontal ? d.x / dt : 0, vertical ? d.y / dt : 0};
}

void ScrollRect::LateUpdate() {
    if (dragging_ || !inertia || !content) return;
    float dt = Time::unscaledDeltaTime();
    // Stops once both axes are slower than one unit per second, as the decay alone would never
    // reach zero.
    if (dt <= 0 || (std::fabs(velocity_.x) < 1 && std::fabs(velocity_.y) < 1)) {
        velocity_ = {};
        return;
    }
    Vector2 ap = content->anchoredPosition() + velocity_ * dt;
    // Raising the rate to dt makes the slowdown independent of the frame rate: two steps of half a
    // second leave the same speed as one of a second.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    MoveTo(ap);
}

// ---- InputField ----

namespace {

// The one field being edited, if any.
Ref<InputField> g_focusedField;

// Appends the characters of `in` that are well-formed UTF-8 and not control characters,
// while `room` (characters) lasts (negative: no limit).
void AppendTyped(std::string& out, const std::string& in, long room) {
    size_t i = 0;
    while (i < in.size() && room != 0) {
        const auto b = static_cast<unsigned char>(in[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one. Such a byte is skipped alone, so reading picks up again at the next byte.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > in.size()) {
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For 0xC3 0xA9 the mask is 0x1F, leaving 3, and the
        // loop gives (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = n == 1 ? b : b & (0x7F >> n);
        bool ok = true;
        for (size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(in[i + k]);
            if ((c >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not characters.
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            ++i;
            continue;
        }
        // Control characters, line breaks among them, are passed over whole and use up no room.
        if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) {
            out.append(in, i, n);
            if (room > 0) --room;
        }
        i += n;
    }
}

void PopLast(std::string& s) {
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c >> 6) != 0x2) return;  // the lead byte is gone: one character removed
    }
}

}  // namespace

// Counts characters by leaving out continuation bytes: a letter followed by a two-byte character
// is 3 bytes but 2 characters.
size_t InputField::Length(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c >> 6) != 0x2) ++n;
    return n;
}

// Filters and cuts like typed input. The label is refreshed before the event, so listeners find
// both up to date, and an unchanged text raises none.
void InputField::SetText(std::string value) {
    std::string cut;
    AppendTyped(cut, value, characterLimit > 0 ? characterLimit : -1);
    const bool changed = cut != text;
    text = std::move(cut);
    Refresh();
    if (changed) onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
    if (!interactable || !isActiveAndEnabled()) return;
    // The other field ends first, so its onEndEdit runs before this one takes the focus.
    if (g_focusedField && g_focusedField != this) g_focusedField->DeactivateInputField();
    g_focusedField = this;
    focused_ = true;
    Refresh();
}

// Focus is cleared before the event, so a listener that calls this again returns early and
// onEndEdit is not raised twice.
void InputField::DeactivateInputField() {
    if (g_focusedField == this) g_focusedField.Reset();
    if (!focused_) return;
    focused_ = false;
    Refresh();
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData&) {
    if (interactable && ui::GroupInteractable(gameObject())) ActivateInputField();
}

void InputField::OnDisable() { DeactivateInputField(); }

// Drops the focus without raising onEndEdit.
void InputField::OnDestroy() {
    if (g_focusedField == this) g_focusedField.Reset();
}

void InputField::Update() {
    if (!focused_) return;
    // A touch that starts outside the field ends the edit.
    if (auto* rect = dynamic_cast<RectTransform*>(transform())) {
        const Rect r = rect->WorldRect();
        for (const Touch& t : Input::touches())
            if (t.phase == TouchPhase::Began && !r.Contains(t.position)) {
                DeactivateInputField();
                return;
            }
    }
    std::string next = text;
    // Deleting comes before typing, so the freed character counts towards the room below.
    if (Input::GetKeyDown(KeyCode::Backspace)) PopLast(next);
    if (const std::string& typed = Input::inputString(); !typed.empty()) {
        // Clamped at 0 because AppendTyped takes a negative room as no limit: 12 characters with a
        // limit of 10 would otherwise give -2 and accept everything.
        const long room = characterLimit > 0 ? std::max<long>(0, characterLimit - static_cast<long>(Length(next))) : -1;
        if (room != 0) AppendTyped(next, typed, room);
    }
    if (next != text) {
        text = std::move(next);
        onValueChanged.Invoke(text);
    }
    // Handled after the change event, so listeners get the final text before onEndEdit.
    if (Input::GetKeyDown(KeyCode::Return)) {
        DeactivateInputField();
        return;
    }
    // Runs in each focused frame to make the caret blink.
    Refresh();
}

void InputField::Refresh() {
    // Shown during the first half of each second. The bar goes only into the label, never into
    // text.
    const bool caret = focused_ && std::fmod(Time::realtimeSinceStartupAsDouble(), 1.0) < 0.5;
    if (textComponent) textComponent->SetText(caret ? text + "|" : text);
    if (placeholder) placeholder->SetActive(text.empty() && !focused_);
}

// Press and ActivateInputField keep their own checks, so calling them by name follows the same
// rules as a pointer.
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
    reg.Register<InputField>("InputField")
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("interactable", &InputField::interactable)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField)
        .Method("SetText", &InputField::SetText)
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
