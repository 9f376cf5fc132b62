/*
 * Switches buttons between two looks, taking pictures and colours by index from lists and skipping
 * a part whose reference or list entry is missing. Rating stars share an event: a tap raises the
 * star's position, and OnAnotherRate repaints a star from the position it receives. Several
 * classes look up unset references in Awake, so that must run before their look is changed.
 */
#include "ui/widgets/Buttons.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"

namespace Marrowick {

namespace {
// The engine's Button writes base colour x tint into its target graphic every frame, so a colour
// meant for a button's own graphic goes into the button's normal tint (the base stays as the
// template set it, white for the kit's pictures).
void Paint(engine::Graphic* g, engine::Color c) {
    // Only buttons on the graphic's own object are searched; if none of them targets it, the
    // colour is set directly.
    for (engine::Button* b : g->gameObject()->GetComponents<engine::Button>()) {
        engine::Graphic* target = b->targetGraphic ? b->targetGraphic.Get()
                                                   : b->gameObject()->GetComponent<engine::Graphic>();
        if (target == g) {
            b->normalColor = c;
            return;
        }
    }
    g->color = c;
}
}  // namespace

void CustomizeButton::SetEnable(bool value) {
    enable = value;
    const size_t k = value ? 0 : 1;
    // With a single entry in the list, disabling (k = 1) fails the size test and the colour stays
    // as it was.
    if (CustomButton && k < statusColor.size()) Paint(CustomButton.Get(), statusColor[k]);
    if (ButtonIcon && k < statusIcon.size()) {
        ButtonIcon->SetSprite(statusIcon[k]);
        if (forceNativeSize) ButtonIcon->SetNativeSize();
    }
}

void CustomizeButton::OnPressed() {
    if (pressedAction) pressedAction(*this);
}

void TabButton::Awake() {
    if (!button) button = gameObject()->GetComponent<engine::Button>();
}

void TabButton::SetActive(bool active) {
    const size_t k = active ? ACTIVE : DEACTIVE;
    if (ButtonBG && k < StatusSprites.size()) {
        ButtonBG->SetSprite(StatusSprites[k]);
        ButtonBG->SetNativeSize();
    }
    if (Content && k < StatusTextColors.size()) Content->color = StatusTextColors[k];
    if (button) button->SetInteractable(!active);
}

void RateStar::Awake() {
    if (!img) img = gameObject()->GetComponent<engine::Graphic>();
}

void RateStar::OnEnable() {
    // Shown unlit: the stars are a choice still to make.
    if (img) Paint(img.Get(), inActiveColor);
}

void RateStar::OnClickMe() {
    if (isActiveAndEnabled() && rateStarEvent) rateStarEvent->Raise(pos);
}

void RateStar::OnAnotherRate(int p) {
    if (!isActiveAndEnabled() || !img) return;
    // After a tap on position 2, stars 0, 1 and 2 are lit, and 3 and 4 are not.
    Paint(img.Get(), p < pos ? inActiveColor : activeColor);
}

// The choice is reset on every enable, so code that wants objSavePlus shown must switch it on
// afterwards.
void SaveButtonOffer::OnEnable() {
    if (objSavePlus) objSavePlus->SetActive(false);
    if (objSave) objSave->SetActive(true);
}

void ButtonPressedSprite::Awake() {
    if (!button) button = gameObject()->GetComponent<engine::Button>();
    if (!image) image = gameObject()->GetComponent<engine::UIImage>();
    // The picture found here is the one restored on release, so a sprite given to the image later
    // is lost after the next press.
    if (image) normal_ = image->sprite;
    if (content) contentRest_ = content->anchoredPosition();
}

void ButtonPressedSprite::Show(bool pressed) {
    // LateUpdate calls this every frame; the early return leaves picture and position alone until
    // the state changes.
    if (pressed == shownPressed_) return;
    shownPressed_ = pressed;
    if (image && pressedSprite) image->SetSprite(pressed ? pressedSprite : normal_);
    // Measured from the stored rest position, not the current one, so repeated presses never add
    // up: a rest y of 0 gives -12 when held and 0 again after.
    if (content) content->SetAnchoredPosition({contentRest_.x, contentRest_.y - (pressed ? pressedOffset : 0)});
}

void ButtonPressedSprite::LateUpdate() { Show(button && button->isPressed() && button->IsInteractable()); }

// LateUpdate stops while disabled, so a button hidden during a press would otherwise come back
// looking held.
void ButtonPressedSprite::OnDisable() { Show(false); }

}  // namespace Marrowick
