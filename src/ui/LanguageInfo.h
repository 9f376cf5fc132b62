#pragma once
// One offered language: its code, its font bundle (languages with their own
// script) and its font sizes.
#include <memory>
#include <string>

#include "engine/gfx/Sprite.h"
#include "engine/text/Font.h"

namespace engine {
struct TextMaterial;
}

namespace Marrowick {

enum class FONT_SIZE : int {
    VERY_LARGE = 0,
    LARGE = 1,
    MEDIUM = 2,
    SMALL = 3,
    VERY_SMALL = 4,
    MEDIUM_SMALL = 5,
    LARGE_MEDIUM = 6,
};

struct LanguageInfo {
    std::string Name;  // "EN", "VN", "FR", "SP", "PT", "DE", "JP", "ZH", "KO", "RU"
    std::string bundlePath;
    std::string fontPath;
    std::string outlineMaterialPath;

    std::shared_ptr<engine::Font> RegularFont;
    // Plain and outlined look of the font; null: leave the label's own.
    std::shared_ptr<engine::TextMaterial> RegularMaterial;
    std::shared_ptr<engine::TextMaterial> OutlineMaterial;

    int VeryLargeFontSize = 0;
    int LargeFontSize = 0;
    int LargeMediumFontSize = 55;
    int MediumFontSize = 0;
    int MediumSmallFontSize = 0;
    int SmallFontSize = 0;
    int VerySmallFontSize = 0;

    std::shared_ptr<engine::Sprite> sprite;

    int GetSize(FONT_SIZE size) const;
};

}  // namespace Marrowick
