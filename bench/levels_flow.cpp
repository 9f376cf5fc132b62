// The level flow in the real game, headless on the virtual clock:
//   BM_LevelLoad       a level template to its first drawable frame (template read, instance, frame)
//   BM_DrawingFrame    one frame of the drawing screen while a finger draws (CPU time)
//   BM_PlayLevelsRSS   RSS on the main menu, peak RSS over --play-levels 1-20, and the growth from level 2 to level 20
// Targets: < 150 ms, < 4 ms CPU, < 200 MB with < 10 % growth.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "boot/GameRuntime.h"
#include "engine/app/Application.h"
#include "game_bench.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "levels/story/Dialog.h"
#include "core/GameSettings.h"
#include "levels/LevelContent.h"
#include "levels/LevelSpawner.h"
#include "levels/PlayLevels.h"
#include "progress/RoundInfo.h"
#include "levels/Tutorial.h"
#include "ui/UIManager.h"

namespace fs = std::filesystem;
using namespace Marrowick;

namespace {

double RssMB() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    // The second field of statm counts resident pages, so it is scaled by the page size: 51200
    // pages of 4096 bytes are 200 MB. If the file cannot be read the result is 0.
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Linux reports ru_maxrss in kilobytes. It is a high-water mark for the whole process, so it never
// falls and includes benchmarks that ran earlier in the same process.
double PeakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

struct Game : benchgame::Game {
    bool ok = Start(true);
};

void BM_LevelLoad(benchmark::State& state) {
    Game g;
    if (!g.ok) {
        state.SkipWithError("no game");
        return;
    }
    auto* round = g.app->engine().assets().Get<RoundInfo>("RoundInfo");
    LevelSpawner* spawner = LevelSpawner::Instance();
    int level = 1;
    for (auto _ : state) {
        // Goes 2, 3, ... 20, 1, so the 40 iterations load each of the 20 levels twice.
        level = level % 20 + 1;
        spawner->ClearTemplateCache();  // read from the content every time
        // RoundInfo is given a number counted from 0 and the spawner one counted from 1: level 7
        // is SetLevel(6) and LoadLevel(7).
        round->SetLevel(level - 1);
        spawner->LoadLevel(level);
        g.app->Frame();  // the first frame that draws it
        if (!spawner->HasLevel(level)) state.SkipWithError("level not loaded");
    }
    state.SetLabel("template read + instance + one frame");
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

void BM_DrawingFrame(benchmark::State& state) {
    Game g;
    if (!g.ok) {
        state.SkipWithError("no game");
        return;
    }
    GameDriver& d = *g.driver;
    if (!d.TapButton("Play")) {
        state.SkipWithError("no Play button");
        return;
    }
    // The condition also acts: while a dialog waits for input or the tutorial overlay shows, each
    // check taps the screen to move past it. It succeeds once the drawing menu is settled with no
    // overlay.
    const bool onDraw = d.WaitFor(30, [&] {
        if (d.Current() == MenuType::MENU_DRAW && d.Settled() && !Tutorial::IsOverlayShowing()) return true;
        Dialog* dl = Dialog::Instance();
        if ((dl && dl->waitForInput) || Tutorial::IsOverlayShowing()) d.Tap({270, 430});
        return false;
    });
    if (!onDraw) {
        state.SkipWithError("no drawing screen");
        return;
    }
    // A long scribble over the board, one sample a frame, never lifted while measured.
    std::vector<engine::Vector2> pts;
    // The curve stays between 240 and 840 across and 600 and 1200 down. At one sample a frame,
    // 4000 samples far outlast the 605 frames run below, so the finger is not lifted during
    // timing.
    for (int i = 0; i < 4000; ++i) {
        const float t = i * 0.05f;
        pts.push_back({540 + 300 * std::sin(t), 900 + 300 * std::sin(t * 1.3f + 1)});
    }
    g.app->script().Stroke(d.Now() + 0.01, pts, 1.0 / 60);
    // These frames are not timed; they carry the game past the stroke's start, 0.01 s from now.
    for (int i = 0; i < 5; ++i) g.app->Frame();
    for (auto _ : state) g.app->Frame();
    state.SetLabel("drawing screen, finger moving");
}
BENCHMARK(BM_DrawingFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_PlayLevelsRSS(benchmark::State& state) {
    for (auto _ : state) {
        Game g;
        if (!g.ok) {
            state.SkipWithError("no game");
            return;
        }
        for (int i = 0; i < 30; ++i) g.app->Frame();  // the main menu drawn and settled
        state.counters["menu_MB"] = RssMB();
        double atLevel2 = 0, atLevel20 = 0;
        PlayLevelsOptions play;
        play.first = 1;
        play.last = 20;
        play.hearts = 30;
        // Called by PlayLevels as it goes. The stage is compared as a std::string because two char
        // pointers would compare by address.
        play.onStage = [&](int level, const char* stage) {
            if (level == 2 && std::string(stage) == "draw") atLevel2 = RssMB();
            if (level == 20 && std::string(stage) == "won") atLevel20 = RssMB();
        };
        std::ostringstream out;
        const int status = PlayLevels(*g.app, play, out);
        state.counters["won_all"] = status == 0 ? 1 : 0;
        state.counters["peak_MB"] = PeakMB();
        state.counters["level2_MB"] = atLevel2;
        state.counters["level20_MB"] = atLevel20;
        // For example 150 MB at level 2 and 162 MB at level 20 give 8 %. If level 2 was never
        // reached the figure is 0, which avoids dividing by zero.
        state.counters["growth_pct"] = atLevel2 > 0 ? 100.0 * (atLevel20 - atLevel2) / atLevel2 : 0;
    }
}
// One iteration, since a single pass already plays all twenty levels and the counters are
// overwritten, not summed.
BENCHMARK(BM_PlayLevelsRSS)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
