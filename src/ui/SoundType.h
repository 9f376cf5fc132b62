/*
 * Tells SoundSystem whether a call concerns music, effects or ambience.
 */
#pragma once

namespace Marrowick {

enum class SoundType : int {
    MUSIC = 0,
    SFX = 1,
    AMBIENCE = 2,
};

}  // namespace Marrowick
