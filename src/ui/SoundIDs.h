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
    SFX_GUESS = 6,       // the guess bubble appears
    SFX_WRONG = 7,       // a guess that is not the item
    SFX_RIGHT = 8,       // the right guess
    SFX_COUNTDOWN = 9,   // one tick of the count before the win
    SFX_UNLOCK = 10,     // a colour or reward unlocked
    SFX_CINEMATIC = 11,  // a story page opens
    SFX_POPUP_OPEN = 12,
    BGM_02 = 13,  // episodes 2 to 5; episode 1 and the menus play BGM_01
    BGM_03 = 14,
    BGM_04 = 15,
    BGM_05 = 16,
};

// The music of an episode (1-based); episodes past the last tune reuse the tunes in turn.
inline SoundIDs EpisodeMusic(int episode) {
    constexpr SoundIDs tunes[] = {SoundIDs::BGM_01, SoundIDs::BGM_02, SoundIDs::BGM_03, SoundIDs::BGM_04,
                                  SoundIDs::BGM_05};
    constexpr int count = sizeof tunes / sizeof tunes[0];
    if (episode < 1) return SoundIDs::BGM_01;
    return tunes[(episode - 1) % count];
}

}  // namespace Marrowick
