#pragma once
// One offered language: its code, its font bundle (languages with their own
// script) and its font sizes.
#include <memory>
#include <string>

#include "engine/gfx/Sprite.h"
#include "engine/text/Font.h"

#include <nlohmann/json_fwd.hpp>

namespace engine {
struct TextMaterial;
class LoadContext;
}  // namespace engine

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
    std::string Name;         // "EN", "VN", "FR", "SP", "PT", "DE", "JP", "ZH", "KO", "RU"
    std::string displayName;  // the language's own name, for the language list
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

// Built-in font resources named in data ("Fonts/NotoSans-Regular"): font files
// ("<name>.ttf", ".otf", ".ttc"; a "-Bold" partner of a "-Regular" file is its
// bold face) and text materials ("<name>.material.json":
// {"outline": pixels, "outlineColor": "#RRGGBB"}; a font's own name is its
// plain material). Folders are searched in the order added.
namespace FontResources {
void AddFolder(const std::string& folder);
void Clear();
// Null (logged) when no folder holds the font.
std::shared_ptr<engine::Font> FindFont(const std::string& name);
std::shared_ptr<engine::TextMaterial> FindMaterial(const std::string& name);
// {"outline": 3, "outlineColor": "#000000"}; throws std::exception on bad text.
engine::TextMaterial ParseMaterial(const std::string& json);
}  // namespace FontResources

// Reads a language entry of a LanguageData asset (fonts and materials by resource name).
bool ReadField(LanguageInfo& out, const nlohmann::json& j, engine::LoadContext& ctx);

}  // namespace Marrowick
