// Internal types behind the C interface.
#pragma once

#include "tflite/c_api.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct xnn_runtime;
struct pthreadpool;

namespace mwtflite {

struct Model;

// A verified model: the flatbuffer bytes and the root table.
struct ModelData {
    std::vector<uint8_t> owned;  // set when the bytes were copied (file, realignment)
    const uint8_t* base = nullptr;
    size_t size = 0;
    const Model* root = nullptr;
};

// Loads and verifies; on failure returns null and explains in `error`.
std::shared_ptr<ModelData> LoadModel(const void* data, size_t size, bool copy, std::string& error);

enum class OpKind { Conv, DepthwiseConv, MaxPool, AveragePool, FullyConnected, Reshape, Softmax, Add, Mean };

struct Op {
    OpKind kind;
    int index = 0;            // position in the model, for messages
    std::vector<int> inputs;  // tensor indices; -1 for an absent optional input
    int output = -1;
    bool samePadding = false;
    int strideH = 1, strideW = 1, dilationH = 1, dilationW = 1;
    int filterH = 1, filterW = 1;  // pooling window
    float outMin = 0, outMax = 0;  // fused activation as a clamp
    bool keepDims = false;
    std::vector<int> newShape;  // reshape target, may hold one -1
};

enum class TensorRole { Intermediate, Input, Output, Constant };

}  // namespace mwtflite

struct TfLiteTensor {
    std::string name;
    TfLiteType type = kTfLiteNoType;
    std::vector<int> dims;
    mwtflite::TensorRole role = mwtflite::TensorRole::Intermediate;
    const uint8_t* constData = nullptr;  // constants: points into the model
    size_t constBytes = 0;
    std::vector<uint8_t> storage;  // graph inputs and outputs, with XNNPACK's read slack
    bool allocated = false;

    size_t Bytes() const;
    void* Data() const;
};

struct TfLiteModel {
    std::shared_ptr<mwtflite::ModelData> data;
};

struct TfLiteInterpreterOptions {
    int32_t numThreads = 1;
    TFL_ErrorReporter reporter = nullptr;
    void* reporterData = nullptr;
};

struct TfLiteInterpreter {
    std::shared_ptr<mwtflite::ModelData> model;
    TfLiteInterpreterOptions options;
    std::vector<TfLiteTensor> tensors;
    std::vector<int> inputs, outputs;
    std::vector<mwtflite::Op> ops;
    std::vector<std::vector<float>> paddedConstants;  // constants XNNPACK reads as plain operands
    xnn_runtime* runtime = nullptr;
    pthreadpool* threadpool = nullptr;
    bool allocated = false;

    ~TfLiteInterpreter();
    void Report(const char* format, ...) const __attribute__((format(printf, 2, 3)));
};

namespace mwtflite {

// Builds the tensor and operator tables; false (with a report) when the model
// holds anything this runtime cannot run.
bool BuildGraph(TfLiteInterpreter& interp);
// Infers every shape from the current input shapes and creates the XNNPACK runtime.
bool Allocate(TfLiteInterpreter& interp);
bool Invoke(TfLiteInterpreter& interp);

}  // namespace mwtflite
