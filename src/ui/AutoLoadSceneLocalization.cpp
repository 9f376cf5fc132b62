/*
 * Each time it is enabled, the component looks up its localized text and writes it to a scene
 * label.
 */
#include "ui/AutoLoadSceneLocalization.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/ui/UIGraphics.h"
#include "ui/AutoLoadLocalization.h"

namespace Marrowick {

void AutoLoadSceneLocalization::OnEnable() {
    if (!UpdateText) UpdateText = GetComponent<engine::Text>();
    const std::string text = LocalizedLabelText(String_ID, shouldRemoveLineBreak);
    // all_of is also true for an empty string, so an empty or whitespace-only text leaves the
    // label as it is.
    const bool blank = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (UpdateText && !blank) UpdateText->SetText(text);
}

}  // namespace Marrowick
