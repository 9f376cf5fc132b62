#include "core/GameSettings.h"

#include <algorithm>
#include <climits>

namespace Marrowick {
namespace {
int Saturate(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
}  // namespace

int GameSettings::HeartCap() { return Saturate(static_cast<long long>(MaxHearts) + ExtraHeartCap); }
int GameSettings::HeartClockTolerance() { return Saturate(static_cast<long long>(MaxHearts) * BonusHeartTime); }

void GameSettings::ResetToDefaults() {
    MaxHearts = Defaults::MaxHearts;
    ExtraHeartCap = Defaults::ExtraHeartCap;
    BonusHeartTime = Defaults::BonusHeartTime;
    FinishTutorialLevel = Defaults::FinishTutorialLevel;
    ExtraHeartsLevel = Defaults::ExtraHeartsLevel;
    TutorialRewarded = Defaults::TutorialRewarded;
    ExtraHeartsRewarded = Defaults::ExtraHeartsRewarded;
    AdsLevel = Defaults::AdsLevel;
    ExtraSeconds = Defaults::ExtraSeconds;
    LoginReward = Defaults::LoginReward;
    InvitedReward = Defaults::InvitedReward;
    debugCode.clear();
    discordLink = Defaults::discordLink;
    Levels.reset();
    _enableCheat = false;
}

}  // namespace Marrowick
