/*
 * Puts the static tunables back to the values their declarations start with, so both lists must
 * change together; the level table becomes absent, not empty.
 */
#include "levels/GameSettings.h"

namespace Marrowick {

void GameSettings::ResetToDefaults() {
    MaxHearts = 5;
    ExtraHeartCap = 5;
    BonusHeartTime = 300;
    FinishTutorialLevel = 4;
    ExtraHeartsLevel = 10;
    TutorialRewarded = 4;
    ExtraHeartsRewarded = 4;
    AdsLevel = 10;
    ExtraSeconds = 3;
    LoginReward = 5;
    InvitedReward = 1;
    debugCode.clear();
    discordLink = "https://discord.gg/marrowick";
    Levels.reset();
    _enableCheat = false;
}

}  // namespace Marrowick
