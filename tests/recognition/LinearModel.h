#pragma once
// Classifier models whose answers the tests decide: one fully connected layer over the
// 64 x 64 input (-1 white, 0 ink).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "tflite/ModelWriter.h"

namespace guesstest {

// scores[c] = bias[c] + sum_k input[k] * weights[c][k]; weights empty: all zero.
inline std::vector<uint8_t> LinearModel(const std::vector<float>& bias,
                                        const std::vector<std::vector<float>>& weights = {}) {
    using mwtflite::ActivationFunctionType;
    const int n = static_cast<int>(bias.size());
    std::vector<float> w(static_cast<size_t>(n) * 4096, 0.0f);
    for (size_t c = 0; c < weights.size(); ++c)
        for (size_t k = 0; k < 4096 && k < weights[c].size(); ++k) w[c * 4096 + k] = weights[c][k];
    mwtflite::ModelWriter m;
    int x = m.Tensor({1, 64, 64, 1}), flat = m.Tensor({1, 4096}), y = m.Tensor({1, n});
    m.Flatten(x, flat, 4096);
    m.Dense(flat, y, w, bias, ActivationFunctionType::NONE);
    return m.Finish({x}, {y});
}

// Matched filters: class c scores how well the ink of the input lines up with the ink of
// templates[c] (64 x 64 red channels, row 0 at the bottom, as the canvas makes them).
inline std::vector<uint8_t> TemplateModel(const std::vector<std::vector<uint8_t>>& templates) {
    std::vector<float> bias;
    std::vector<std::vector<float>> weights;
    for (const auto& t : templates) {
        std::vector<float> w(4096);
        float b = 0;
        // Input element k is row 63 - k / 64 of the image (rows from the top).
        for (int k = 0; k < 4096; ++k) {
            const int row = 63 - k / 64, col = k % 64;
            const float ink = t[static_cast<size_t>(row) * 64 + col] < 255 ? 1.0f : 0.0f;
            w[static_cast<size_t>(k)] = 2 * ink - 1;  // ink = 1 + input
            b += 2 * ink - 1;
        }
        // Normalise by the template's ink so a big drawing does not win by size alone.
        float inkCount = 0;
        for (uint8_t v : t) inkCount += v < 255 ? 1.0f : 0.0f;
        const float scale = 1.0f / std::max(1.0f, inkCount);
        for (float& v : w) v *= scale;
        bias.push_back(b * scale);
        weights.push_back(std::move(w));
    }
    return LinearModel(bias, weights);
}

}  // namespace guesstest
