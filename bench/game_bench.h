#pragma once
// What the benchmarks of the whole game share: its headless start (the tests' one), main-thread
// CPU time (llvmpipe draws on threads of its own) and medians.
#include <time.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "harness/HeadlessGame.h"
#include "core/GameSettings.h"
#include "levels/PlayLevels.h"

namespace benchgame {

inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The middle value (of the sorted copy); 0 for none.
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A returning player's game on fresh data folders, started as `marrowick` starts it (the shell
// scene, with the game stage when asked), run until its main menu stands settled.
struct Game {
    std::unique_ptr<engine::ScopedDataRoots> roots = std::make_unique<engine::ScopedDataRoots>();
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<Marrowick::GameDriver> driver;

    // False when the application, its content or the stage could not be made, or the main menu
    // did not come within 30 s of virtual time.
    bool Start(bool gameStage = false) {
        harness::GameStart start;
        start.gameStage = gameStage;
        if (!harness::Launch(app, start).empty()) return false;
        driver = std::make_unique<Marrowick::GameDriver>(*app);
        return driver->WaitFor(
            30, [this] { return driver->Current() == Marrowick::MenuType::MENU_MAIN && driver->Settled(); });
    }
    ~Game() {
        driver.reset();
        app.reset();
        Marrowick::GameSettings::Levels.reset();
        engine::Preferences::CloseInstance();
    }
};

}  // namespace benchgame
