#pragma once
// Fills a user-interface text with the text of String_ID when enabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace Marrowick {

class AutoLoadLocalization : public engine::Behaviour {
public:
    std::string String_ID;
    engine::Ref<engine::Text> UpdateText;
    bool shouldRemoveLineBreak = false;

    void OnEnable() override;
};

// Text of a key with line breaks removed on request; used by the label components.
std::string LocalizedLabelText(const std::string& key, bool removeLineBreaks);

}  // namespace Marrowick
