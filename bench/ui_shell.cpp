// The interface shell headless: the main menu's frame in CPU time of the main thread
// (llvmpipe draws on threads of its own; the GPU is not waited for), and a popup's open
// to shown: frames, virtual seconds and main-thread CPU time from PushPopUp to its
// callback (the show animation is 0.25 s).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "boot/GameRuntime.h"
#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "ui/UIManager.h"

namespace {

using namespace Marrowick;

// Counts only time the calling thread spends running, so sleeping or waiting adds nothing. For
// example 1 s and 500000000 ns give 1000 + 500 = 1500 ms.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Boots the game up to its main menu for one benchmark. The members are destroyed in reverse
// order, so app goes before roots.
struct Shell {
    engine::ScopedDataRoots roots;
    std::unique_ptr<engine::Application> app;
    bool Start() {
        // The last argument 0 keeps a driver already set in the environment, so a run can still
        // choose another one.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // MW_ASSETS_DIR must have no trailing slash: parent_path would then drop only the slash,
        // and root / "assets" would point one level too deep.
        const std::filesystem::path root = std::filesystem::path(MW_ASSETS_DIR).parent_path();
        engine::Paths::SetPackagedDataPath(root / "assets" / "StreamingAssets");
        RegisterGameTypes();
        engine::ApplicationOptions o;
        o.headless = true;
        app = std::make_unique<engine::Application>(o);
        if (!app->ok()) return false;
        AddContentFolders(*app, root);
        CreateGameServices(*app, root);
        WaitForTexts(*app);
        engine::SceneManager::LoadScene("Shell");
        for (int i = 0; i < 120; ++i) app->Frame();  // the main menu is up, caches warm
        // Both the manager and a current menu are required, so a scene that loads without showing
        // a menu counts as a failed start.
        return UIManager::Instance() && UIManager::Instance()->GetCurrentMenu();
    }
};

void BM_MainMenuFrameCpu(benchmark::State& state) {
    Shell shell;
    if (!shell.Start()) {
        state.SkipWithError("no main menu");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const double t0 = ThreadCpuMs();
        shell.app->Frame();
        const double d = ThreadCpuMs() - t0;
        // The library expects seconds while d is in milliseconds.
        state.SetIterationTime(d / 1000);
        ms.push_back(d);
    }
    std::sort(ms.begin(), ms.end());
    // With 300 samples this takes index 150, the upper of the two middle values. The median is
    // less moved by a few slow frames than the mean that the library reports.
    if (!ms.empty()) state.counters["median_cpu_ms"] = ms[ms.size() / 2];
}
BENCHMARK(BM_MainMenuFrameCpu)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_PopupOpenToShown(benchmark::State& state) {
    Shell shell;
    if (!shell.Start()) {
        state.SkipWithError("no main menu");
        return;
    }
    UIManager* ui = UIManager::Instance();
    std::vector<double> cpu, frames, seconds;
    for (auto _ : state) {
        bool shown = false;
        // Both clocks are read before PushPopUp, so the cost of the call itself is included.
        const double t0 = ThreadCpuMs();
        const double v0 = shell.app->engine().time().time;
        int n = 0;
        ui->PushPopUp(MenuType::POPUP_SETTINGS, [&] { shown = true; });
        // The cap of 600 frames ends the wait if the callback does not come, and n is then
        // recorded as 600.
        while (!shown && n < 600) {
            shell.app->Frame();
            ++n;
        }
        const double d = ThreadCpuMs() - t0;
        state.SetIterationTime(d / 1000);
        cpu.push_back(d);
        frames.push_back(n);
        seconds.push_back(shell.app->engine().time().time - v0);
        state.PauseTiming();
        bool closed = false;
        // Closing comes after the samples are taken, so its frames are in none of the figures, and
        // the next iteration opens the popup anew.
        ui->PopPopup(false, [&] { closed = true; });
        for (int i = 0; i < 600 && !closed; ++i) shell.app->Frame();
        state.ResumeTiming();
    }
    // Takes the vector by value, so sorting leaves the caller's samples in order. An empty set
    // gives 0, and 20 samples give index 10.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["median_cpu_ms"] = median(cpu);
    state.counters["frames"] = median(frames);
    state.counters["virtual_s"] = median(seconds);
}
BENCHMARK(BM_PopupOpenToShown)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
