// The story headless: an episode scene's load (the scene with its cast, rig and cinematics,
// to its first frame) and a frame of the level select while a page snaps, in CPU time of the
// main thread (llvmpipe draws on threads of its own).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_bench.h"
#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "levels/story/EpisodesScroller.h"
#include "levels/story/MenuLevel.h"
#include "ui/UIManager.h"

namespace {

using namespace Marrowick;

using benchgame::Median;
using benchgame::ThreadCpuMs;

struct Game : benchgame::Game {
    bool Start() {
        const std::filesystem::path root = harness::SourceRoot();
        // A 100-level table: 20 placeholder rows, then the story's.
        std::vector<LevelInfoParams> rows(20, LevelInfoParams{"apple", "Level", "", "an"});
        std::ifstream in(root / "content" / "levels" / "LevelsInfo_21_100.json");
        for (const auto& r : nlohmann::json::parse(in))
            rows.push_back({r["ItemName"], r["Prefab"], r["Cinematic"], r["Prefix"]});
        GameSettings::Levels = rows;
        return benchgame::Game::Start();
    }
};

void BM_EpisodeSceneLoad(benchmark::State& state) {
    Game game;
    if (!game.Start()) {
        state.SkipWithError("no game");
        return;
    }
    const std::string name = "episode" + std::to_string(state.range(0));
    std::vector<double> ms;
    for (auto _ : state) {
        const double t0 = ThreadCpuMs();
        engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive);
        game.app->Frame();
        const double d = ThreadCpuMs() - t0;
        state.SetIterationTime(d / 1000);
        ms.push_back(d);
        state.PauseTiming();
        engine::SceneManager::UnloadSceneAsync(name);
        for (int i = 0; i < 3; ++i) game.app->Frame();
        state.ResumeTiming();
    }
    if (!ms.empty()) state.counters["median_cpu_ms"] = Median(ms);
}
BENCHMARK(BM_EpisodeSceneLoad)->Arg(2)->Arg(4)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_LevelSelectFrameWhileSnapping(benchmark::State& state) {
    Game game;
    if (!game.Start()) {
        state.SkipWithError("no game");
        return;
    }
    UIManager* ui = UIManager::Instance();
    ui->PushMenu(MenuType::MENU_LEVEL_SELECT);
    for (int i = 0; i < 120; ++i) game.app->Frame();
    auto* menu = dynamic_cast<MenuLevel*>(ui->GetCurrentMenu());
    if (!menu || !menu->epsSroller) {
        state.SkipWithError("no level select");
        return;
    }
    EpisodesScroller* scroller = menu->epsSroller;
    std::vector<double> ms;
    int page = 0;
    const bool snapping = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (snapping && !scroller->IsSnapping()) {  // a gesture to the next page, released
            page = (page + 1) % scroller->maxItems;
            scroller->OnTouchDown();
            scroller->OnScrollPositionChanged(scroller->spaceBetween * (page - 0.5f));
            scroller->OnTouchUp();
        }
        state.ResumeTiming();
        const double t0 = ThreadCpuMs();
        game.app->Frame();
        const double d = ThreadCpuMs() - t0;
        state.SetIterationTime(d / 1000);
        ms.push_back(d);
    }
    if (!ms.empty()) state.counters["median_cpu_ms"] = Median(ms);
}
// Arg 1: a page snaps in every frame; 0: the row stands still (for comparison).
BENCHMARK(BM_LevelSelectFrameWhileSnapping)->Arg(1)->Arg(0)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
