#pragma once
// A fill inside a frame, shown up to a share of the frame's width by a clipping area.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace Marrowick {

class ProgressBar : public engine::Behaviour {
public:
    float MaxWidth = 100;
    engine::Ref<engine::RectTransform> Mask;
    float currentPercent = 0;  // 0 to 1
    engine::Ref<engine::RectTransform> ContaintTransform;
    engine::Ref<engine::RectTransform> progressTransform;

    // Clamped to 0..1 (not a number counts as 0).
    void SetProgress(float percentage);
    void UpdateProgress();
};

}  // namespace Marrowick
