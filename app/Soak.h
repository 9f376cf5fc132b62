#pragma once
// The soak: seeded random taps, drags and back keys through the real game, headless.
//
// One script runs in one process (`marrowick --soak-script SEED:K ...`): it boots the game on
// a data folder, plays `events` random events chosen from what is on screen (the centres of
// reachable buttons, random points, drags across the drawing board, a prepared drawing of the
// level's item, the back key), often at awkward moments (fades, show and hide animations, the
// character's line, the win countdown), writes each event to a script that `--input` replays,
// then checks that the screen still answers and writes what the game holds. It ends without a
// clean quit, as a kill would. With --expect it first checks that the state the game loaded
// matches what the previous script on the same folder left.
//
// The run (`marrowick --soak SEED --scripts N ...`) starts one subprocess per script, chains
// some scripts on one data folder, counts crashes, freezes and losses, and saves each failing
// script with its starting data folder under the output folder.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace engine {
class Application;
}

namespace Marrowick::Soak {

// What one script's process exits with.
enum ExitCode { OK = 0, FROZEN = 3, LOST = 4, FROZEN_AND_LOST = 5 };

struct ScriptOptions {
    unsigned long long seed = 1;
    int script = 0;
    int events = 30;
    std::filesystem::path record;      // where the played events go (the --input form)
    std::filesystem::path input;       // replay this script instead of choosing events
    std::filesystem::path state;       // where the final state goes (JSON)
    std::filesystem::path expect;      // the previous script's final state on this folder
    std::filesystem::path screenshot;  // where the frozen screen's picture goes
    double probeSeconds = 10;          // virtual seconds the screen has to answer after the events
};

// Runs one script in this process (the game already loaded); returns an ExitCode. Lines go to
// `out`: "soak<TAB>screens<TAB>...", "soak<TAB>freeze<TAB>why", "soak<TAB>loss<TAB>what".
int RunScript(engine::Application& app, const ScriptOptions& options, std::ostream& out);

struct RunOptions {
    unsigned long long seed = 1;
    int scripts = 40;
    int events = 30;
    int jobs = 2;
    std::filesystem::path out = "out/soak";  // failing scripts, the data folders, the summary
    std::filesystem::path data;              // when set, every script carries over this folder
    double timeout = 240;                    // wall seconds one script may take
};

// Runs the scripts as subprocesses of `exe`; prints the figures; 0 when none failed.
int Run(const std::filesystem::path& exe, const RunOptions& options, std::ostream& out);

// Replays a saved failing script (a folder of the run's failed/) with fewer and fewer events
// while it fails the same way; writes script-min.txt beside it.
int Shrink(const std::filesystem::path& exe, const std::filesystem::path& failedDir, std::ostream& out);

}  // namespace Marrowick::Soak
