/*
 * Computes float tensor operations with plain scalar loops over channels-last data, each kernel
 * writing into a caller-supplied y that must already be large enough. Conv2D and FullyConnected
 * index weights in a layout with the output channel innermost, so their weights must first go
 * through PackConvFilter or PackFullyConnected; the kernels cannot detect unpacked weights and
 * would give wrong results. The depthwise kernel takes its filter unpacked. No state is kept
 * between calls, and the window and shape arguments are used without checks.
 */
#include "portable_kernels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mwtflite::portable {

namespace {
// Passing infinities as lo and hi leaves values unchanged. A NaN in y survives, because both
// comparisons with it are false.
void Clamp(float* y, int64_t count, float lo, float hi) {
    for (int64_t i = 0; i < count; ++i) y[i] = std::min(std::max(y[i], lo), hi);
}
}  // namespace

// Reorders [out][ky][kx][in] into [ky][kx][in][out], so one input value's weights for all outputs
// are contiguous. With 8 outputs, a 3x3 kernel and 4 inputs, the weight at o=1, ky=0, kx=1, c=2
// moves from index 42 to 49.
std::vector<float> PackConvFilter(const float* filter, int outChannels, int kh, int kw, int inChannels) {
    std::vector<float> packed(static_cast<size_t>(outChannels) * kh * kw * inChannels);
    for (int o = 0; o < outChannels; ++o)
        for (int ky = 0; ky < kh; ++ky)
            for (int kx = 0; kx < kw; ++kx)
                for (int c = 0; c < inChannels; ++c)
                    packed[((static_cast<size_t>(ky) * kw + kx) * inChannels + c) * outChannels + o] =
                        filter[((static_cast<size_t>(o) * kh + ky) * kw + kx) * inChannels + c];
    return packed;
}

// Transposes [outputs][inputs] into [inputs][outputs]. With 3 outputs and 2 inputs, the weight at
// o=2, i=0 moves from index 4 to 2.
std::vector<float> PackFullyConnected(const float* weights, int outputs, int inputs) {
    std::vector<float> packed(static_cast<size_t>(outputs) * inputs);
    for (int o = 0; o < outputs; ++o)
        for (int i = 0; i < inputs; ++i)
            packed[static_cast<size_t>(i) * outputs + o] = weights[static_cast<size_t>(o) * inputs + i];
    return packed;
}

void Conv2D(const float* x, int n, int h, int w, int ci, const float* packed, const float* bias, int co,
            const Window& win, float lo, float hi, float* y) {
    for (int b = 0; b < n; ++b)
        for (int oy = 0; oy < win.outH; ++oy)
            for (int ox = 0; ox < win.outW; ++ox) {
                float* out = y + ((static_cast<size_t>(b) * win.outH + oy) * win.outW + ox) * co;
                // The output cell itself is the accumulator, so it must be set before the window
                // is summed. A null bias counts as zero.
                for (int o = 0; o < co; ++o) out[o] = bias ? bias[o] : 0.0f;
                for (int ky = 0; ky < win.kh; ++ky) {
                    // Must stay signed: padding makes it negative at the top edge. With strideH 2,
                    // padTop 1 and dilationH 1, output row 0 starts at input row -1, which is
                    // skipped and so acts as zero padding.
                    const int iy = oy * win.strideH - win.padTop + ky * win.dilationH;
                    if (iy < 0 || iy >= h) continue;
                    for (int kx = 0; kx < win.kw; ++kx) {
                        const int ix = ox * win.strideW - win.padLeft + kx * win.dilationW;
                        if (ix < 0 || ix >= w) continue;
                        const float* in = x + ((static_cast<size_t>(b) * h + iy) * w + ix) * ci;
                        const float* f = packed + (static_cast<size_t>(ky) * win.kw + kx) * ci * co;
                        for (int c = 0; c < ci; ++c) {
                            const float v = in[c];
                            // Skipping a zero input does not change the sum as long as the weights
                            // are finite.
                            if (v == 0.0f) continue;  // most inputs after a ReLU: their weights need not be read
                            const float* row = f + static_cast<size_t>(c) * co;
                            for (int o = 0; o < co; ++o) out[o] += v * row[o];
                        }
                    }
                }
                // Clamping waits until the whole window is summed, since limiting partial sums
                // would change the result.
                Clamp(out, co, lo, hi);
            }
}

void DepthwiseConv2D(const float* x, int n, int h, int w, int ci, const float* filter, const float* bias,
                     int multiplier, const Window& win, float lo, float hi, float* y) {
    const int co = ci * multiplier;
    for (int b = 0; b < n; ++b)
        for (int oy = 0; oy < win.outH; ++oy)
            for (int ox = 0; ox < win.outW; ++ox) {
                float* out = y + ((static_cast<size_t>(b) * win.outH + oy) * win.outW + ox) * co;
                for (int o = 0; o < co; ++o) out[o] = bias ? bias[o] : 0.0f;
                for (int ky = 0; ky < win.kh; ++ky) {
                    const int iy = oy * win.strideH - win.padTop + ky * win.dilationH;
                    if (iy < 0 || iy >= h) continue;
                    for (int kx = 0; kx < win.kw; ++kx) {
                        const int ix = ox * win.strideW - win.padLeft + kx * win.dilationW;
                        if (ix < 0 || ix >= w) continue;
                        const float* in = x + ((static_cast<size_t>(b) * h + iy) * w + ix) * ci;
                        const float* f = filter + (static_cast<size_t>(ky) * win.kw + kx) * co;
                        // Each input channel feeds multiplier consecutive outputs: with multiplier
                        // 2, outputs 4 and 5 both read input channel 2. The filter's last
                        // dimension is already the output channel.
                        for (int o = 0; o < co; ++o) out[o] += in[o / multiplier] * f[o];
                    }
                }
                Clamp(out, co, lo, hi);
            }
}

namespace {
// Reduce folds the window's cells into one accumulator per channel, while average selects both the
// start value and the final division. The two must agree: a sum needs 0, a maximum needs negative
// infinity. Dilation in win is ignored.
template <class Reduce>
void Pool(const float* x, int n, int h, int w, int channels, const Window& win, float lo, float hi, float* y,
          bool average) {
    std::vector<float> acc(channels);
    for (int b = 0; b < n; ++b)
        for (int oy = 0; oy < win.outH; ++oy)
            for (int ox = 0; ox < win.outW; ++ox) {
                std::fill(acc.begin(), acc.end(), average ? 0.0f : -std::numeric_limits<float>::infinity());
                int count = 0;
                for (int ky = 0; ky < win.kh; ++ky) {
                    const int iy = oy * win.strideH - win.padTop + ky;
                    if (iy < 0 || iy >= h) continue;
                    for (int kx = 0; kx < win.kw; ++kx) {
                        const int ix = ox * win.strideW - win.padLeft + kx;
                        if (ix < 0 || ix >= w) continue;
                        const float* in = x + ((static_cast<size_t>(b) * h + iy) * w + ix) * channels;
                        for (int c = 0; c < channels; ++c) acc[c] = Reduce()(acc[c], in[c]);
                        ++count;
                    }
                }
                float* out = y + ((static_cast<size_t>(b) * win.outH + oy) * win.outW + ox) * channels;
                // Only cells inside the input are counted, so a 2x2 average window with one valid
                // cell divides by 1, not 4. A window wholly in padding yields 0 for an average and
                // negative infinity for a maximum, before clamping.
                for (int c = 0; c < channels; ++c) out[c] = average ? (count ? acc[c] / count : 0.0f) : acc[c];
                Clamp(out, channels, lo, hi);
            }
}
struct MaxOf {
    float operator()(float a, float b) const { return std::max(a, b); }
};
struct SumOf {
    float operator()(float a, float b) const { return a + b; }
};
}  // namespace

void MaxPool2D(const float* x, int n, int h, int w, int channels, const Window& win, float lo, float hi, float* y) {
    Pool<MaxOf>(x, n, h, w, channels, win, lo, hi, y, false);
}

void AveragePool2D(const float* x, int n, int h, int w, int channels, const Window& win, float lo, float hi, float* y) {
    Pool<SumOf>(x, n, h, w, channels, win, lo, hi, y, true);
}

void FullyConnected(const float* x, int batches, int inputs, const float* packed, const float* bias, int outputs,
                    float lo, float hi, float* y) {
    for (int b = 0; b < batches; ++b) {
        float* out = y + static_cast<size_t>(b) * outputs;
        const float* in = x + static_cast<size_t>(b) * inputs;
        for (int o = 0; o < outputs; ++o) out[o] = bias ? bias[o] : 0.0f;
        for (int i = 0; i < inputs; ++i) {
            const float v = in[i];
            if (v == 0.0f) continue;
            // Walks one input's weights across all outputs, which matches the order
            // PackFullyConnected produces.
            const float* row = packed + static_cast<size_t>(i) * outputs;
            for (int o = 0; o < outputs; ++o) out[o] += v * row[o];
        }
        Clamp(out, outputs, lo, hi);
    }
}

void Softmax(const float* x, int64_t rows, int size, float* y) {
    for (int64_t r = 0; r < rows; ++r) {
        const float* in = x + r * size;
        float* out = y + r * size;
        // Subtracting the largest value keeps exp from overflowing without changing the ratios:
        // {1000, 1001} becomes exp(-1) and exp(0), giving about 0.27 and 0.73. It also keeps sum
        // at 1 or more for finite input. Size must be at least 1, as the maximum is dereferenced.
        const float top = *std::max_element(in, in + size);
        float sum = 0;
        for (int i = 0; i < size; ++i) sum += out[i] = std::exp(in[i] - top);
        for (int i = 0; i < size; ++i) out[i] /= sum;
    }
}

// Adds with broadcasting. Both as and bs need an entry for each dimension of os, equal to it or 1,
// so lower-rank shapes must be padded with leading ones beforehand.
void Add(const float* a, const std::vector<int>& as, const float* b, const std::vector<int>& bs,
         const std::vector<int>& os, float lo, float hi, float* y) {
    const size_t rank = os.size();
    int64_t total = 1;
    // An empty os leaves total at 1, which adds two scalars; a zero dimension makes it 0 and
    // nothing is written.
    for (int d : os) total *= d;
    std::vector<int> index(rank, 0);
    for (int64_t i = 0; i < total; ++i) {
        int64_t ia = 0, ib = 0;
        for (size_t d = 0; d < rank; ++d) {
            // A dimension of size 1 contributes offset 0, repeating its element. For os {2,3}, as
            // {2,3}, bs {1,3} and index {1,2}, ia is 5 and ib is 2.
            ia = ia * as[d] + (as[d] == 1 ? 0 : index[d]);
            ib = ib * bs[d] + (bs[d] == 1 ? 0 : index[d]);
        }
        y[i] = std::min(std::max(a[ia] + b[ib], lo), hi);
        // Advances index like an odometer, last dimension fastest, to stay in step with i: for os
        // {2,3}, {0,2} rolls over to {1,0}.
        for (size_t d = rank; d-- > 0;) {
            if (++index[d] < os[d]) break;
            index[d] = 0;
        }
    }
}

// Averages over height and width, leaving one value per channel for each batch. Both h and w must
// be nonzero for the division to be meaningful.
void Mean(const float* x, int n, int h, int w, int channels, float* y) {
    for (int b = 0; b < n; ++b) {
        float* out = y + static_cast<size_t>(b) * channels;
        std::fill(out, out + channels, 0.0f);
        for (int p = 0; p < h * w; ++p) {
            const float* in = x + (static_cast<size_t>(b) * h * w + p) * channels;
            for (int c = 0; c < channels; ++c) out[c] += in[c];
        }
        for (int c = 0; c < channels; ++c) out[c] /= static_cast<float>(h * w);
    }
}

}  // namespace mwtflite::portable
