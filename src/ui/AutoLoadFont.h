#pragma once
// Gives a label the current language's font, material and size when enabled.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/LanguageInfo.h"

namespace engine {
class Text;
}

namespace Marrowick {

class AutoLoadFont : public engine::Behaviour {
public:
    engine::Ref<engine::Text> UpdateText;
    bool IsOutlineText = false;
    FONT_SIZE fontSize = FONT_SIZE::MEDIUM;
    bool shouldUpdateSize = true;

    void OnEnable() override { UpdateFonts(); }
    void UpdateFonts();
};

}  // namespace Marrowick
