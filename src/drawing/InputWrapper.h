#pragma once
// Small facade over the touch input.
#include "engine/core/Math.h"

namespace Marrowick {

class InputWrapper {
public:
    // At least one touch exists (the index is not used).
    static bool IsTouchOnScreen(int index);
    static bool GetTouchDown(int index);
    // Ended or cancelled.
    static bool GetTouchUp(int index);
    // Screen pixels, as (x, y, 0).
    static engine::Vector3 GetTouchPosition(int index);
    static bool IsPointerOverUiObject(int index);
};

}  // namespace Marrowick
