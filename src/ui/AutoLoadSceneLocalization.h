#pragma once
// Fills a text of the 2D scene with the text of String_ID when enabled; takes
// the Text of its own object when UpdateText is not set.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace Marrowick {

class AutoLoadSceneLocalization : public engine::Behaviour {
public:
    std::string String_ID;
    engine::Ref<engine::Text> UpdateText;
    bool shouldRemoveLineBreak = false;

    void OnEnable() override;
};

}  // namespace Marrowick
