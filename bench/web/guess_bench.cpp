// One guess of the shipped model in the browser build's runtime (the portable kernels,
// WebAssembly SIMD), timed under node (V8, as in Chromium): bench/web_budgets.sh.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tflite/c_api.h"

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "/model.tflite";
    TfLiteModel* model = TFL_NewModelFromFile(path);
    TfLiteInterpreterOptions* options = TFL_NewInterpreterOptions();
    TfLiteInterpreter* interp = model ? TFL_NewInterpreter(model, options) : nullptr;
    if (!interp || TFL_InterpreterAllocateTensors(interp) != kTfLiteOk) {
        std::fprintf(stderr, "cannot load %s\n", path);
        return 1;
    }
    float* in = static_cast<float*>(TFL_TensorData(TFL_InterpreterGetInputTensor(interp, 0)));
    for (int i = 0; i < 64 * 64; ++i)
        in[i] = (i % 64 > 20 && i % 64 < 24) || (i / 64 > 30 && i / 64 < 34) ? 0.0f : -1.0f;
    std::vector<double> ms;
    for (int i = 0; i < 220; ++i) {
        const double t = emscripten_get_now();
        TFL_InterpreterInvoke(interp);
        if (i >= 20) ms.push_back(emscripten_get_now() - t);  // after the warm-up
    }
    std::sort(ms.begin(), ms.end());
    std::printf("budget guess_ms median %.3f p95 %.3f (%zu runs)\n", ms[ms.size() / 2], ms[ms.size() * 95 / 100],
                ms.size());
    return 0;
}
