#pragma once
// Shared by the guess benchmarks: the classifier to measure (the built-in model when it is
// there, else one of the same shape with random weights) and a headless drawing screen.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "tflite/ModelWriter.h"

namespace guessbench {

// Four 3 x 3 convolutions (16/32/64/128) with 2 x 2 pooling, 2048 -> 256 -> classes, softmax.
inline std::vector<uint8_t> DoodleShapedModel(int classes) {
    using namespace mwtflite;
    std::mt19937 rng(7);
    std::normal_distribution<float> nd(0, 0.05f);
    auto rnd = [&](size_t n) {
        std::vector<float> v(n);
        for (float& x : v) x = nd(rng);
        return v;
    };
    ModelWriter m;
    int x = m.Tensor({1, 64, 64, 1});
    int cur = x, side = 64, ch = 1;
    for (int outC : {16, 32, 64, 128}) {
        int conv = m.Tensor({1, side, side, outC});
        m.Conv(cur, conv, 3, 3, rnd(static_cast<size_t>(outC) * 9 * ch), rnd(static_cast<size_t>(outC)), 1,
               Padding::SAME, ActivationFunctionType::RELU);
        side /= 2;
        int pool = m.Tensor({1, side, side, outC});
        m.MaxPool(conv, pool, 2);
        cur = pool;
        ch = outC;
    }
    int flat = m.Tensor({1, 2048}), hidden = m.Tensor({1, 256}), logits = m.Tensor({1, classes}),
        y = m.Tensor({1, classes});
    m.Flatten(cur, flat, 2048);
    m.Dense(flat, hidden, rnd(2048 * 256), rnd(256), ActivationFunctionType::RELU);
    m.Dense(hidden, logits, rnd(static_cast<size_t>(256) * classes), rnd(static_cast<size_t>(classes)),
            ActivationFunctionType::NONE);
    m.Softmax(logits, y);
    return m.Finish({x}, {y});
}

inline std::filesystem::path BuiltInModel() {
    return std::filesystem::path(MW_ASSETS_DIR) / "Resources/models/model_middle.tflite";
}

// The model file to measure and whether it is the shipped one.
inline std::filesystem::path ModelFile(int classes, bool& builtIn) {
    builtIn = std::filesystem::exists(BuiltInModel());
    if (builtIn) return BuiltInModel();
    static engine::ScopedTempFolder dir("bench-guess");
    auto path = dir / "doodle_shaped.tflite";
    auto bytes = DoodleShapedModel(classes);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace guessbench
