#pragma once
// Static tunables of the game; most are overwritten by the game configuration at boot.
#include <optional>
#include <string>
#include <vector>

#include "core/LevelInfoParams.h"

namespace Marrowick {

class GameSettings {
public:
    // The built-in values, used at start and by ResetToDefaults.
    struct Defaults {
        static constexpr int MaxHearts = 5;
        static constexpr int ExtraHeartCap = 5;
        static constexpr int BonusHeartTime = 300;
        static constexpr int FinishTutorialLevel = 4;
        static constexpr int ExtraHeartsLevel = 10;
        static constexpr int TutorialRewarded = 4;
        static constexpr int ExtraHeartsRewarded = 4;
        static constexpr int AdsLevel = 10;
        static constexpr int ExtraSeconds = 3;
        static constexpr int LoginReward = 5;
        static constexpr int InvitedReward = 1;
        static constexpr const char* discordLink = "https://discord.gg/marrowick";
    };

    static inline int MaxHearts = Defaults::MaxHearts;
    static inline int ExtraHeartCap = Defaults::ExtraHeartCap;
    static inline int BonusHeartTime = Defaults::BonusHeartTime;
    static inline int FinishTutorialLevel = Defaults::FinishTutorialLevel;
    static inline int ExtraHeartsLevel = Defaults::ExtraHeartsLevel;
    static inline int TutorialRewarded = Defaults::TutorialRewarded;
    static inline int ExtraHeartsRewarded = Defaults::ExtraHeartsRewarded;
    static inline int AdsLevel = Defaults::AdsLevel;
    static inline int ExtraSeconds = Defaults::ExtraSeconds;
    static inline int LoginReward = Defaults::LoginReward;
    static inline int InvitedReward = Defaults::InvitedReward;
    static inline std::string debugCode;
    static inline std::string discordLink = Defaults::discordLink;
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

    // Heart cap of the refill, and how far ahead of now a countdown moment is trusted; both
    // saturate at the int range (the configuration may hold anything).
    static int HeartCap();
    static int HeartClockTolerance();

    // Episode number (1-based) of a 0-based level index.
    static int EpisodeOfLevel(int levelIndex) { return levelIndex / LEVELS_PER_EPISODE + 1; }

    // Puts every field back to its built-in value.
    static void ResetToDefaults();

private:
    static inline bool _enableCheat = false;
};

}  // namespace Marrowick
