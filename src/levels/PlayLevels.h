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

#include "engine/core/Math.h"
#include "core/MenuType.h"

namespace engine {
class Application;
}

namespace Marrowick {
class PointsInfo;

struct PlayLevelsOptions {
    int first = 1, last = 1;         // level numbers
    std::filesystem::path drawings;  // empty: the prepared drawings of the content source
    std::optional<int> hearts;       // set before the first level
    double levelTimeout = 90;        // virtual seconds a level may take
    // Called once per frame (after it ran); a benchmark measures through it.
    std::function<void(int level)> onFrame;
    // Called at each stage of a level: "line" (the character's line fully shown), "draw" (the
    // drawing screen), "won" and "result" (the result screen shown).
    std::function<void(int level, const char* stage)> onStage;
    // Called when the next level cannot open for lack of hearts: the player waits (a test moves
    // the wall clock). The hearts popup is then closed and Next tapped again. Empty: stop there.
    std::function<void(int level)> waitForHeart;
    int maxHeartWaits = 30;  // per level
};

// Plays the game as a finger would: waits for screens, taps objects of the current menu, draws.
class GameDriver {
public:
    explicit GameDriver(engine::Application& app) : app_(app) {}
    double Now() const;
    // One frame; `level` is handed to the frame observer.
    void Frame(int level = 0);
    // The current menu's type; MENU_DEFAULT when none.
    MenuType Current() const;
    // The current menu shown, no transition, popup or fade running.
    bool Settled() const;
    // Frames until `done` holds; false when `seconds` of virtual time went by first.
    bool WaitFor(double seconds, const std::function<bool()>& done, int level = 0);
    // Screen centre of an active object at `path` under the current menu.
    std::optional<engine::Vector2> ButtonCentre(const std::string& path) const;
    void Tap(engine::Vector2 screen);
    // Taps the object at `path` under the current menu; false when it is not there.
    bool TapButton(const std::string& path);
    // Queues the drawing as strokes (world points around the drawing area's centre); the end time.
    double Draw(const PointsInfo& drawing);
    // Taps the object at `path` under the top popup when it is of that type and shown.
    bool TapPopupButton(MenuType popup, const std::string& path);
    // Taps Collect on an unlock announcement that is up (as a player would), at most twice a
    // second; true when it tapped.
    bool CollectAnnouncement();
    std::function<void(int)> onFrame;

private:
    engine::Application& app_;
    double lastCollect_ = -1;
};

// "3-7" or "5"; none for anything else (also A > B or A < 1).
std::optional<std::pair<int, int>> ParseLevelRange(const std::string& text);

// Runs the levels; 0 when every level was won, 1 otherwise (a level lost, out of hearts,
// a missing drawing, a screen that never came).
int PlayLevels(engine::Application& app, const PlayLevelsOptions& options, std::ostream& out);

}  // namespace Marrowick
