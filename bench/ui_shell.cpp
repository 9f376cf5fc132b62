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

#include "game_bench.h"
#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "ui/UIManager.h"

namespace {

using namespace Marrowick;

using benchgame::Median;
using benchgame::ThreadCpuMs;

struct Shell : benchgame::Game {
    bool Start() {
        if (!Game::Start()) return false;
        for (int i = 0; i < 120; ++i) app->Frame();  // caches warm
        return true;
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
        state.SetIterationTime(d / 1000);
        ms.push_back(d);
    }
    if (!ms.empty()) state.counters["median_cpu_ms"] = Median(ms);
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
        const double t0 = ThreadCpuMs();
        const double v0 = shell.app->engine().time().time;
        int n = 0;
        ui->PushPopUp(MenuType::POPUP_SETTINGS, [&] { shown = true; });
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
        ui->PopPopup(false, [&] { closed = true; });
        for (int i = 0; i < 600 && !closed; ++i) shell.app->Frame();
        state.ResumeTiming();
    }
    state.counters["median_cpu_ms"] = Median(cpu);
    state.counters["frames"] = Median(frames);
    state.counters["virtual_s"] = Median(seconds);
}
BENCHMARK(BM_PopupOpenToShown)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
