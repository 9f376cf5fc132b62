// The whole guess at the end of a stroke: crop of the canvas, reduction to 64 x 64 on the
// GPU, read-back, input conversion, inference, dispatch to the controller and the bubble's
// new text. The drawing is the prepared apple, stamped into the canvas beforehand.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "drawing/DrawController.h"
#include "drawing/Points.h"
#include "engine/ui/EventSystem.h"
#include "guess_support.h"
#include "core/events/EventListener.h"
#include "recognition/GuessRig.h"
#include "recognition/PredictionDialog.h"
#include "recognition/TensorModel.h"

static void BM_GuessWhole(benchmark::State& state) {
    engine::Paths::SetPackagedDataPath(MW_ASSETS_DIR);
    bool builtIn = false;
    Marrowick::GuessRig::Options o;
    o.item = "#";  // never right: every request goes all the way
    o.modelFile = guessbench::ModelFile(129, builtIn);
    if (!builtIn) o.labels = std::vector<std::string>(129, "label");
    Marrowick::GuessRig rig(o);
    if (!rig.ok()) {
        state.SkipWithError(("no graphics device: " + rig.error()).c_str());
        return;
    }
    std::ifstream in(std::string(MW_CONTENT_DIR) + "/drawings/apple.points");
    std::stringstream text;
    text << in.rdbuf();
    Marrowick::PointsInfo apple;
    Marrowick::PointsInfo::FromJson(text.str(), apple);
    rig.PlayTouches(apple);
    auto* c = rig.controller();
    int answers = 0;
    rig.hub()->OnPredictionReturn.Add(&answers, "count", [&](std::string, bool) { ++answers; });
    engine::PointerEventData up;  // the stroke's finger lifted outside the area: only the guess remains
    for (auto _ : state) {
        c->ticker = 0;
        c->isDrawing = true;
        c->isTouchInside = false;
        c->strokePointerId = up.pointerId;
        c->OnTouchUp(&up);
        benchmark::DoNotOptimize(rig.dialog()->CurrentText().data());
    }
    if (answers != static_cast<int>(state.iterations())) state.SkipWithError("a guess sent no answer");
    state.SetLabel(builtIn ? "models/model_middle" : "doodle-shaped CNN, random weights");
}
BENCHMARK(BM_GuessWhole)->Unit(benchmark::kMicrosecond);
