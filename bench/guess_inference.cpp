// The classifier alone: input copy, invoke, output copy on one 64 x 64 image (one thread).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "guess_support.h"
#include "recognition/Interpreter.h"

// Times a single classifier pass with the model loaded and its tensors allocated beforehand, so
// file reading and setup stay out of the figure. The label tells which model was measured, since
// random weights may stand in.
static void BM_GuessInference(benchmark::State& state) {
    bool builtIn = false;
    auto path = guessbench::ModelFile(129, builtIn);
    std::ifstream in(path, std::ios::binary);
    Marrowick::Interpreter it(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    const int shape[] = {1, 64, 64, 1};
    it.ResizeInputTensor(0, shape);
    it.AllocateTensors();
    std::vector<float> input(4096, -1.0f), output(129);
    // In rows of 64, this runs from row 15, column 40 to row 21, column 55.
    for (int k = 1000; k < 1400; ++k) input[static_cast<size_t>(k)] = 0;  // some ink
    for (auto _ : state) {
        it.SetInputTensorData(0, input);
        it.Invoke();
        it.GetOutputTensorData(0, output);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetLabel(builtIn ? "models/model_middle" : "doodle-shaped CNN, random weights");
}
BENCHMARK(BM_GuessInference)->Unit(benchmark::kMicrosecond);
