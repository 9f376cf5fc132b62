// Cost of one write-through preference write under each journal mode, and of a read.
#include <benchmark/benchmark.h>

#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"

using engine::Preferences;

// Times single preference writes and reads against a database in a temporary folder, fresh for
// each run. The benchmark argument is cast straight to the journal mode, so Arg(0) and Arg(1) have
// to match the order of that enum.
static void BM_PreferencesSetInt(benchmark::State& state) {
    engine::ScopedTempFolder dir("bench-prefs");
    Preferences prefs(dir / "p.db", static_cast<Preferences::Journal>(state.range(0)));
    int32_t i = 0;
    // Keys repeat after 64 writes, so from then on existing entries are overwritten, each time
    // with a new value.
    for (auto _ : state) prefs.SetInt("KEY_" + std::to_string(i % 64), i), ++i;
    state.SetLabel(state.range(0) == 0 ? "wal+normal" : "rollback+full");
}
BENCHMARK(BM_PreferencesSetInt)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

static void BM_PreferencesSetString1KB(benchmark::State& state) {
    engine::ScopedTempFolder dir("bench-prefs");
    Preferences prefs(dir / "p.db");
    const std::string value(1024, 'j');
    for (auto _ : state) prefs.SetString("SAVE_GAME_DATA", value);
}
BENCHMARK(BM_PreferencesSetString1KB)->Unit(benchmark::kMicrosecond);

static void BM_PreferencesGetInt(benchmark::State& state) {
    engine::ScopedTempFolder dir("bench-prefs");
    Preferences prefs(dir / "p.db");
    // Fills all 64 keys first, so the timed reads find a stored value and do not fall back to the
    // default.
    for (int i = 0; i < 64; ++i) prefs.SetInt("KEY_" + std::to_string(i), i);
    int32_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt("KEY_" + std::to_string(i++ % 64), 0));
}
BENCHMARK(BM_PreferencesGetInt)->Unit(benchmark::kMicrosecond);
