// Shared helpers of the runtime tests.
#pragma once

#include "tflite/c_api.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace tflite_test {

// A test model by name, or a path given whole (the shipped classifier).
inline std::string DataPath(const std::string& name) {
    // The name must not start with a slash, or it is taken as an absolute path and used unchanged.
    if (!name.empty() && name[0] == '/') return name;
    return std::string(MW_SOURCE_DIR) + "/tests/tflite/data/" + name;
}

// A file that cannot be opened yields an empty vector and no error, so callers have to check the
// size.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline std::vector<float> ReadFloats(const std::string& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    // The division rounds down, so bytes after the last whole float are ignored.
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

// Collects what the interpreter reports.
struct Messages {
    // Reports are appended and never cleared here, so a search also finds messages from earlier
    // calls.
    std::string text;
    static void Report(void* self, const char* format, va_list args) {
        // vsnprintf cuts a longer message to 511 characters and still terminates it.
        char line[512];
        std::vsnprintf(line, sizeof line, format, args);
        static_cast<Messages*>(self)->text += std::string(line) + "\n";
    }
};

struct ModelDeleter {
    void operator()(TfLiteModel* m) const { TFL_DeleteModel(m); }
};
struct InterpreterDeleter {
    void operator()(TfLiteInterpreter* i) const { TFL_DeleteInterpreter(i); }
};
struct OptionsDeleter {
    void operator()(TfLiteInterpreterOptions* o) const { TFL_DeleteInterpreterOptions(o); }
};
using ModelPtr = std::unique_ptr<TfLiteModel, ModelDeleter>;
using InterpreterPtr = std::unique_ptr<TfLiteInterpreter, InterpreterDeleter>;
using OptionsPtr = std::unique_ptr<TfLiteInterpreterOptions, OptionsDeleter>;

// A model with its bytes (which must outlive it) and an interpreter.
struct Loaded {
    // Declared before the model, because members are destroyed in reverse order: the interpreter
    // goes first, then the model, then the bytes.
    std::vector<uint8_t> bytes;
    ModelPtr model;
    InterpreterPtr interpreter;
    Messages messages;
};

// Returns a heap object so that the address of `messages`, handed to the error reporter, stays
// valid when the result is passed on.
inline std::unique_ptr<Loaded> Load(std::vector<uint8_t> bytes, int threads = 0) {
    auto l = std::make_unique<Loaded>();
    l->bytes = std::move(bytes);
    l->model.reset(TFL_NewModel(l->bytes.data(), l->bytes.size()));
    // A refused model leaves both handles null. If only the interpreter is refused, `messages`
    // holds the reason.
    if (!l->model) return l;
    // The options are deleted on return, while the interpreter lives on.
    OptionsPtr options(TFL_NewInterpreterOptions());
    TFL_InterpreterOptionsSetErrorReporter(options.get(), &Messages::Report, &l->messages);
    if (threads > 0) TFL_InterpreterOptionsSetNumThreads(options.get(), threads);
    l->interpreter.reset(TFL_NewInterpreter(l->model.get(), options.get()));
    return l;
}

// Copies `input` in, runs, copies output 0 out; empty on any failure.
inline std::vector<float> RunOnce(TfLiteInterpreter* interp, const float* input, size_t count) {
    TfLiteTensor* in = TFL_InterpreterGetInputTensor(interp, 0);
    const TfLiteTensor* out = TFL_InterpreterGetOutputTensor(interp, 0);
    // Sized from the current output shape, so the interpreter should be allocated for that shape
    // first.
    std::vector<float> result(TFL_TensorByteSize(out) / sizeof(float));
    if (TFL_TensorCopyFromBuffer(in, input, count * sizeof(float)) != kTfLiteOk) return {};
    if (TFL_InterpreterInvoke(interp) != kTfLiteOk) return {};
    if (TFL_TensorCopyToBuffer(out, result.data(), result.size() * sizeof(float)) != kTfLiteOk) return {};
    return result;
}

// `b` must hold at least as many floats as `a`. An empty `a` gives 0, so check the size
// beforehand.
inline float MaxAbsDiff(const std::vector<float>& a, const float* b) {
    float worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

}  // namespace tflite_test
