// Classifier inference through the TFL_ interface: a float CNN of about 2.2 M
// parameters (conv 16/32/64 with pooling, fc 512, fc 100, softmax) on [1, 64, 64, 1].
#include "tflite/ModelWriter.h"
#include "tflite/c_api.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using mwtflite::ActivationFunctionType;
using mwtflite::ModelWriter;
using mwtflite::Padding;

// The engine comes in by reference, so each call continues its sequence and successive layers get
// different numbers.
std::vector<float> Random(std::mt19937& rng, size_t n, float scale) {
    std::normal_distribution<float> d(0.0f, scale);
    std::vector<float> v(n);
    for (float& x : v) x = d(rng);
    return v;
}

// Builds the model bytes on the first call and keeps them for the rest of the process, so later
// sessions share one buffer with the same weights.
const std::vector<uint8_t>& BenchModel() {
    static const std::vector<uint8_t> bytes = [] {
        std::mt19937 rng(42);
        ModelWriter w;
        int x = w.Tensor({1, 64, 64, 1}, mwtflite::TensorType::FLOAT32, "input");
        int size = 64, channels = 1;
        for (int out : {16, 32, 64}) {
            // SAME padding at stride 1 keeps the side, so only the pooling halves it; x then
            // carries the pooled tensor into the next round.
            int c = w.Tensor({1, size, size, out});
            // Each output channel has a 3 x 3 kernel over all input channels: the second round
            // needs 32 * 9 * 16 = 4608 weights. The spread shrinks as inputs grow, here sqrt(2 /
            // 144) = 0.118, to keep activations from swelling layer by layer.
            w.Conv(x, c, 3, 3, Random(rng, size_t(out) * 9 * channels, std::sqrt(2.0f / (9 * channels))),
                   Random(rng, out, 0.05f), 1, Padding::SAME, ActivationFunctionType::RELU);
            size /= 2;
            x = w.Tensor({1, size, size, out});
            w.MaxPool(c, x, 2);
            channels = out;
        }
        const int features = size * size * channels;  // 4096
        int flat = w.Tensor({1, features});
        w.Flatten(x, flat, features);
        int hidden = w.Tensor({1, 512});
        w.Dense(flat, hidden, Random(rng, size_t(512) * features, std::sqrt(2.0f / features)), Random(rng, 512, 0.05f),
                ActivationFunctionType::RELU);
        int logits = w.Tensor({1, 100});
        w.Dense(hidden, logits, Random(rng, 100 * 512, std::sqrt(1.0f / 512)), Random(rng, 100, 0.05f),
                ActivationFunctionType::NONE);
        int probs = w.Tensor({1, 100}, mwtflite::TensorType::FLOAT32, "output");
        w.Softmax(logits, probs);
        // The loop has overwritten x, so the input is named by index 0 and must stay the first
        // tensor created.
        return w.Finish({0}, {probs});
    }();
    return bytes;
}

// Owns a model and its interpreter. A null interpreter after construction is the sign of failure,
// whichever step failed, so callers test it before use.
struct Session {
    TfLiteModel* model = nullptr;
    TfLiteInterpreter* interpreter = nullptr;
    explicit Session(int threads) {
        const std::vector<uint8_t>& bytes = BenchModel();
        model = TFL_NewModel(bytes.data(), bytes.size());
        TfLiteInterpreterOptions* options = TFL_NewInterpreterOptions();
        TFL_InterpreterOptionsSetNumThreads(options, threads);
        interpreter = model ? TFL_NewInterpreter(model, options) : nullptr;
        TFL_DeleteInterpreterOptions(options);
        const int shape[] = {1, 64, 64, 1};
        if (!interpreter || TFL_InterpreterResizeInputTensor(interpreter, 0, shape, 4) != kTfLiteOk ||
            TFL_InterpreterAllocateTensors(interpreter) != kTfLiteOk) {
            // Nulled after deletion so that the destructor does not delete it a second time; the
            // model is left to the destructor.
            TFL_DeleteInterpreter(interpreter);
            interpreter = nullptr;
        }
    }
    ~Session() {
        // The interpreter was built from the model, so it goes first.
        TFL_DeleteInterpreter(interpreter);
        TFL_DeleteModel(model);
    }
};

// One guess as the game makes it: copy the image in, invoke, copy the scores out.
void BM_Guess(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    if (!s.interpreter) {
        state.SkipWithError("model did not load");
        return;
    }
    std::vector<float> image(64 * 64), scores(100);
    std::mt19937 rng(1);
    for (float& v : image) v = rng() % 4 == 0 ? 0.0f : -1.0f;
    TfLiteTensor* in = TFL_InterpreterGetInputTensor(s.interpreter, 0);
    const TfLiteTensor* out = TFL_InterpreterGetOutputTensor(s.interpreter, 0);
    for (auto _ : state) {
        TFL_TensorCopyFromBuffer(in, image.data(), image.size() * sizeof(float));
        if (TFL_InterpreterInvoke(s.interpreter) != kTfLiteOk) {
            state.SkipWithError("invoke failed");
            break;
        }
        TFL_TensorCopyToBuffer(out, scores.data(), scores.size() * sizeof(float));
        benchmark::DoNotOptimize(scores.data());
    }
    state.counters["params"] = 2175428;  // 3 convs + 2 dense layers with biases
}
// Wall time is the measure, since with 4 threads part of the work can run outside the main
// thread's CPU time.
BENCHMARK(BM_Guess)
    ->Arg(1)
    ->Arg(4)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// Start-up: verify the bytes, build the interpreter, allocate (weights are packed here).
void BM_Load(benchmark::State& state) {
    // Generates the weights before timing starts; otherwise the first iteration would pay for
    // them.
    BenchModel();
    for (auto _ : state) {
        // The session ends with each iteration, so its teardown is timed too.
        Session s(1);
        if (!s.interpreter) {
            state.SkipWithError("model did not load");
            break;
        }
        benchmark::DoNotOptimize(s.interpreter);
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
