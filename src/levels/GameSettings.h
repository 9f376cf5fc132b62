#pragma once
// Static tunables of the game; most are overwritten by the game configuration at boot.
#include <optional>
#include <string>
#include <vector>

#include "levels/LevelInfoParams.h"

namespace Marrowick {

class GameSettings {
public:
    static inline int MaxHearts = 5;
    static inline int ExtraHeartCap = 5;
    static inline int BonusHeartTime = 300;
    static inline int FinishTutorialLevel = 4;
    static inline int ExtraHeartsLevel = 10;
    static inline int TutorialRewarded = 4;
    static inline int ExtraHeartsRewarded = 4;
    static inline int AdsLevel = 10;
    static inline int ExtraSeconds = 3;
    static inline int LoginReward = 5;
    static inline int InvitedReward = 1;
    static inline std::string debugCode;
    static inline std::string discordLink = "https://discord.gg/marrowick";
    // The level table; absent until the configuration sets it.
    static inline std::optional<std::vector<LevelInfoParams>> Levels;

    static constexpr int MAX_ENDING_PHRASE = 60;
    static constexpr int MAX_AI_TEXTS = 19;
    static constexpr int MAX_AI_ADVICE = 4;
    static constexpr int MAX_CORRECT_TEXTS = 3;

    // Levels are grouped by position into episodes of this size.
    static constexpr int LEVELS_PER_EPISODE = 20;

    static bool EnableCheat() { return _enableCheat; }
    static void EnableCheat(bool value) { _enableCheat = value; }

    // Heart cap of the refill, and how far ahead of now a countdown moment is trusted.
    static int HeartCap() { return MaxHearts + ExtraHeartCap; }
    static int HeartClockTolerance() { return MaxHearts * BonusHeartTime; }

    // Episode number (1-based) of a 0-based level index.
    static int EpisodeOfLevel(int levelIndex) { return levelIndex / LEVELS_PER_EPISODE + 1; }

    // Puts every field back to its built-in value.
    static void ResetToDefaults();

private:
    static inline bool _enableCheat = false;
};

}  // namespace Marrowick
