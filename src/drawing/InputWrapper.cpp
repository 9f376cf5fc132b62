/*
 * Answers questions about a touch by its index, checking the index against the current touch count
 * first, so an index without a touch yields false or the zero vector.
 */
#include "drawing/InputWrapper.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace Marrowick {
using engine::Input;
using engine::TouchPhase;

namespace {
bool HasTouch(int index) { return index >= 0 && index < Input::touchCount(); }
}  // namespace

bool InputWrapper::IsTouchOnScreen(int) { return Input::touchCount() > 0; }

bool InputWrapper::GetTouchDown(int index) {
    return HasTouch(index) && Input::GetTouch(index).phase == TouchPhase::Began;
}

bool InputWrapper::GetTouchUp(int index) {
    if (!HasTouch(index)) return false;
    TouchPhase p = Input::GetTouch(index).phase;
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

engine::Vector3 InputWrapper::GetTouchPosition(int index) {
    // The same value as a real touch at the origin, so callers need another check to tell them
    // apart.
    if (!HasTouch(index)) return {0, 0, 0};
    engine::Vector2 p = Input::GetTouch(index).position;
    return {p.x, p.y, 0};
}

bool InputWrapper::IsPointerOverUiObject(int index) {
    if (!HasTouch(index)) return false;
    auto* es = engine::EventSystem::current();
    // The event system is asked by finger id, not by the index used here.
    return es && es->IsPointerOverUIObject(Input::GetTouch(index).fingerId);
}

}  // namespace Marrowick
