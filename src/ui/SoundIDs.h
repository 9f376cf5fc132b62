#pragma once

namespace Marrowick {

// Index into SoundSystem::clips.
enum class SoundIDs : int {
    EMPTY = -1,
    BGM_01 = 0,
    SFX_COMPLETE_LEVEL = 1,
    SFX_ACCEPT = 2,
    SFX_BACK = 3,
    SFX_WIN = 4,
    AMB_DRAWING = 5,
};

}  // namespace Marrowick
