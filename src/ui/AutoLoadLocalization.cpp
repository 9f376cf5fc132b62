/*
 * Fills a label from its key on enable, and provides the key lookup with optional line-break
 * removal.
 */
#include "ui/AutoLoadLocalization.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/UIGraphics.h"
#include "ui/Localization.h"

namespace Marrowick {

std::string LocalizedLabelText(const std::string& key, bool removeLineBreaks) {
    std::string text = Localization::GetTextWithID(key);
    // Breaks are erased, not turned into spaces: "Play\nnow" becomes "Playnow".
    if (removeLineBreaks) std::erase(text, '\n');
    return text;
}

namespace {
// An empty string counts as blank too, so a label without a translation keeps its present text.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

void AutoLoadLocalization::OnEnable() {
    const std::string text = LocalizedLabelText(String_ID, shouldRemoveLineBreak);
    if (UpdateText && !IsBlank(text)) UpdateText->SetText(text);
}

}  // namespace Marrowick
