/*
 * Copies the current language's look onto one label, and leaves the label alone until a language
 * is chosen and has an entry.
 */
#include "ui/AutoLoadFont.h"

#include "engine/ui/UIGraphics.h"
#include "ui/Localization.h"

namespace Marrowick {

void AutoLoadFont::UpdateFonts() {
    Localization* localization = Localization::Instance();
    if (!localization || localization->CurrentLanguage().empty() || !UpdateText) return;
    const LanguageInfo* info = localization->CurrentLanguageInfo();
    if (!info) return;
    // The font is assigned even when the entry has none, whereas a missing material keeps the
    // label's present one.
    UpdateText->font = info->RegularFont;
    const auto& material = IsOutlineText ? info->OutlineMaterial : info->RegularMaterial;
    if (material) UpdateText->textMaterial = *material;
    if (shouldUpdateSize) UpdateText->fontSize = info->GetSize(fontSize);
}

}  // namespace Marrowick
