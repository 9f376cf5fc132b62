#pragma once
// Lets a scene object play an effect (from a callback list).
#include "engine/core/Component.h"
#include "ui/SoundIDs.h"

namespace Marrowick {

class SoundTrigger : public engine::Behaviour {
public:
    SoundIDs ID = SoundIDs::EMPTY;
    // Plays ID as an effect, without looping, unless it is EMPTY.
    void TriggerSFX();
};

}  // namespace Marrowick
