#pragma once
// Sets a label in the display font for titles, keeping the label's language font behind it for
// the scripts the display font lacks (each run of text takes the first face that has its glyphs).
// Follows font changes of the language (AutoLoadFont) while enabled.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Font;
class Text;
}  // namespace engine

namespace Marrowick {

class DisplayFont : public engine::Behaviour {
public:
    std::string fontName = "Fonts/LeckerliOne-Regular";
    engine::Ref<engine::Text> text;

    void Awake() override;
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

    // The display face followed by the faces of `base`; null when the display font is missing.
    static std::shared_ptr<engine::Font> Combine(const std::string& fontName, const std::shared_ptr<engine::Font>& base);

private:
    void Apply();
    std::shared_ptr<engine::Font> applied_;
    bool missing_ = false;
};

}  // namespace Marrowick
