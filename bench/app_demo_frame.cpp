// Frame time of the demo scene headless: each iteration is one frame, waited for
// until the GPU is done (a one-pixel read-back), so the figure includes drawing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/app/Application.h"
#include "game_bench.h"
#include "engine/core/Scene.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Paths.h"

namespace {

void BM_DemoFrame(benchmark::State& state) {
    harness::UseHeadlessDrivers();
    engine::ScopedDataRoots roots;
    engine::ApplicationOptions o;
    o.headless = true;
    engine::Application app(o);
    if (!app.ok()) {
        state.SkipWithError(app.error().c_str());
        return;
    }
    const std::string root = std::string(MW_ASSETS_DIR) + "/..";
    engine::GfxAssets::AddTextureFolder(root + "/content/art/demo");
    app.engine().scenes().AddFolder(root + "/content/scenes");
    engine::SceneManager::LoadScene("Demo");
    app.Run(30);  // warm caches: text images, textures, shaders
    auto probe = engine::Texture2D::Create(1, 1);
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        app.Frame();
        engine::Graphics::ReadPixels(app.device()->ScreenTarget(), {0, 0, 1, 1}, *probe, 0, 0);
        auto t1 = std::chrono::steady_clock::now();
        double d = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(d);
        ms.push_back(d * 1000);
    }
    if (!ms.empty()) state.counters["median_ms"] = benchgame::Median(ms);
    engine::GfxAssets::Clear();
}
BENCHMARK(BM_DemoFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
