/*
 * Sizes the fill to the whole frame and the mask to the current share of it: at 0.25 and a width
 * of 200 the mask is 50 wide. Without a frame the stored MaxWidth is used.
 */
#include "ui/widgets/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Marrowick {

void ProgressBar::SetProgress(float percentage) {
    // std::clamp would let a NaN through, so it is caught first.
    currentPercent = std::isnan(percentage) ? 0.0f : std::clamp(percentage, 0.0f, 1.0f);
    UpdateProgress();
}

void ProgressBar::UpdateProgress() {
    if (ContaintTransform) MaxWidth = ContaintTransform->rect().width;
    if (progressTransform) progressTransform->SetSizeWithCurrentAnchors(0, MaxWidth);
    if (Mask) Mask->SetSizeWithCurrentAnchors(0, MaxWidth * currentPercent);
}

}  // namespace Marrowick
