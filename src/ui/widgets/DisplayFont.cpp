#include "ui/widgets/DisplayFont.h"

#include <map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/text/Font.h"
#include "engine/ui/UIGraphics.h"
#include "ui/LanguageInfo.h"

namespace Marrowick {

std::shared_ptr<engine::Font> DisplayFont::Combine(const std::string& fontName,
                                                   const std::shared_ptr<engine::Font>& base) {
    // One combined font per (display font, base font), so text caches keyed by font stay warm.
    static std::map<std::pair<std::string, uint64_t>, std::weak_ptr<engine::Font>> made;
    const auto key = std::make_pair(fontName, base ? base->Id() : 0);
    if (auto f = made[key].lock()) return f;
    std::shared_ptr<engine::Font> display = FontResources::FindFont(fontName);
    if (!display) return nullptr;
    std::vector<engine::Font::Entry> faces = display->Faces();
    if (base) faces.insert(faces.end(), base->Faces().begin(), base->Faces().end());
    auto font = std::make_shared<engine::Font>(std::move(faces));
    made[key] = font;
    return font;
}

void DisplayFont::Awake() {
    if (!text) text = gameObject()->GetComponent<engine::Text>();
}

void DisplayFont::Apply() {
    if (!text || missing_) return;
    if (applied_ && text->font == applied_) return;
    // The label's font is someone else's now (first run, or the language changed).
    auto combined = Combine(fontName, text->EffectiveFont());
    if (!combined) {
        missing_ = true;  // FindFont has logged it; the label keeps its font
        return;
    }
    text->font = applied_ = combined;
}

}  // namespace Marrowick
