#pragma once
// `marrowick --play-levels A-B`: plays levels A to B through the real game from the main
// menu on, with touches through the game's input (the application's input script): Play,
// a tap through the character's line and the tutorial, the level's item drawn from
// DIR/<item key>.points (default: the prepared drawings), then Next on the result screen.
// One line per level: level<TAB>item<TAB>won|lost<TAB>guesses<TAB>seconds of virtual time.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace engine {
class Application;
}

namespace Marrowick {

struct PlayLevelsOptions {
    int first = 1, last = 1;               // level numbers
    std::filesystem::path drawings;        // empty: the prepared drawings of the content source
    std::optional<int> hearts;             // set before the first level
    double levelTimeout = 90;              // virtual seconds a level may take
    // Called once per frame (after it ran); a benchmark measures through it.
    std::function<void(int level)> onFrame;
    // Called when a level is on the drawing screen and when it has been won.
    std::function<void(int level, const char* stage)> onStage;
};

// "3-7" or "5"; none for anything else (also A > B or A < 1).
std::optional<std::pair<int, int>> ParseLevelRange(const std::string& text);

// Runs the levels; 0 when every level was won, 1 otherwise (a level lost, out of hearts,
// a missing drawing, a screen that never came).
int PlayLevels(engine::Application& app, const PlayLevelsOptions& options, std::ostream& out);

}  // namespace Marrowick
