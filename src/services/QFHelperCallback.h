#pragma once
// Receives the messages the native platform layer sends to the game by method name.
#include <string>

#include "core/events/GameEvent.h"
#include "engine/core/Component.h"

namespace Quillfen::SDK {

class QFHelperCallback : public engine::Behaviour {
public:
    Marrowick::BasicEvent* ApplePencilTap = nullptr;
    // The text is ignored; this build's platform layer never sends it.
    void OnApplePencil(std::string dataString);
};

void RegisterServiceTypes();

}  // namespace Quillfen::SDK
