// Plain C++ float kernels for the operators the runtime supports, for targets
// without XNNPACK (the browser build). Tensors are NHWC, row-major.
#pragma once

#include <cstdint>
#include <vector>

namespace mwtflite::portable {

struct Window {
    int kh = 1, kw = 1, strideH = 1, strideW = 1, dilationH = 1, dilationW = 1;
    int padTop = 0, padLeft = 0;
    int outH = 1, outW = 1;
};

// Filters as the model stores them, [O, KH, KW, I], become [KH, KW, I, O] so the
// innermost loop runs over output channels.
std::vector<float> PackConvFilter(const float* filter, int outChannels, int kh, int kw, int inChannels);
// Weights [O, I] become [I, O].
std::vector<float> PackFullyConnected(const float* weights, int outputs, int inputs);

void Conv2D(const float* x, int n, int h, int w, int inChannels, const float* packed, const float* bias,
            int outChannels, const Window& win, float lo, float hi, float* y);
// Filter [1, KH, KW, C * multiplier]; output channel o reads input channel o / multiplier.
void DepthwiseConv2D(const float* x, int n, int h, int w, int inChannels, const float* filter, const float* bias,
                     int multiplier, const Window& win, float lo, float hi, float* y);
// Padding is left out of both windows (TensorFlow Lite's way).
void MaxPool2D(const float* x, int n, int h, int w, int channels, const Window& win, float lo, float hi, float* y);
void AveragePool2D(const float* x, int n, int h, int w, int channels, const Window& win, float lo, float hi, float* y);
void FullyConnected(const float* x, int batches, int inputs, const float* packed, const float* bias, int outputs,
                    float lo, float hi, float* y);
void Softmax(const float* x, int64_t rows, int size, float* y);
// Shapes padded to the same rank; broadcasting where a side is 1.
void Add(const float* a, const std::vector<int>& aShape, const float* b, const std::vector<int>& bShape,
         const std::vector<int>& outShape, float lo, float hi, float* y);
void Mean(const float* x, int n, int h, int w, int channels, float* y);

}  // namespace mwtflite::portable
