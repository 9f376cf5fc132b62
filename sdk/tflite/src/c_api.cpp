// The C entry points over the runtime.
#include "runtime.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

namespace {

// Goes straight to stderr because no interpreter exists while a model is being loaded, and so no
// caller-supplied reporter either. Later errors go through TfLiteInterpreter::Report.
void ReportModelError(const std::string& message) { std::fprintf(stderr, "tflite: %s\n", message.c_str()); }

// Turns a position in the input or output list into a tensor. The entries of `ends` were
// range-checked when the graph was built, so only `index` is tested here. The pointer aims into
// interp->tensors, which is sized once during building, so it survives resizes and reallocations
// and dies with the interpreter.
TfLiteTensor* TensorAt(const TfLiteInterpreter* interp, const std::vector<int>& ends, int32_t index) {
    if (interp == nullptr || index < 0 || static_cast<size_t>(index) >= ends.size()) return nullptr;
    return const_cast<TfLiteTensor*>(&interp->tensors[ends[index]]);
}

}  // namespace

extern "C" {

// The whole body is a function try block: a C caller cannot handle a C++ exception, so one such as
// bad_alloc ends as a message and a null result.
TfLiteModel* TFL_NewModel(const void* model_data, size_t model_size) try {
    std::string error;
    auto data = mwtflite::LoadModel(model_data, model_size, false, error);
    if (!data) {
        ReportModelError(error);
        return nullptr;
    }
    return new TfLiteModel{std::move(data)};
} catch (const std::exception& e) {
    ReportModelError(std::string("cannot load model: ") + e.what());
    return nullptr;
}

TfLiteModel* TFL_NewModelFromFile(const char* model_path) try {
    if (model_path == nullptr) return nullptr;
    std::ifstream file(model_path, std::ios::binary);
    if (!file) {
        ReportModelError(std::string("cannot open model file ") + model_path);
        return nullptr;
    }
    // Binary mode and stream-buffer iterators keep each byte as stored, without newline
    // translation or whitespace skipping. The vector is gone when this function returns, so the
    // loaded model must not depend on it.
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    auto data = mwtflite::LoadModel(bytes.data(), bytes.size(), true, error);
    if (!data) {
        ReportModelError(error + " (" + model_path + ")");
        return nullptr;
    }
    return new TfLiteModel{std::move(data)};
} catch (const std::exception& e) {
    ReportModelError(std::string("cannot load model: ") + e.what());
    return nullptr;
}

void TFL_DeleteModel(TfLiteModel* model) { delete model; }

TfLiteInterpreterOptions* TFL_NewInterpreterOptions(void) { return new (std::nothrow) TfLiteInterpreterOptions(); }

void TFL_DeleteInterpreterOptions(TfLiteInterpreterOptions* options) { delete options; }

// The count is stored unchecked; Allocate acts on it only when it is above 1, so 0, 1 and negative
// values all mean no thread pool.
void TFL_InterpreterOptionsSetNumThreads(TfLiteInterpreterOptions* options, int32_t num_threads) {
    if (options) options->numThreads = num_threads;
}

// A null reporter is allowed and selects the stderr output in TfLiteInterpreter::Report.
void TFL_InterpreterOptionsSetErrorReporter(TfLiteInterpreterOptions* options, TFL_ErrorReporter reporter,
                                            void* user_data) {
    if (!options) return;
    options->reporter = reporter;
    options->reporterData = user_data;
}

// Builds and validates the operator table but allocates nothing; TFL_InterpreterAllocateTensors
// must succeed before tensors have data. On failure the unique_ptr destroys the half-built
// interpreter.
TfLiteInterpreter* TFL_NewInterpreter(const TfLiteModel* model, const TfLiteInterpreterOptions* optional_options) {
    if (model == nullptr || !model->data) {
        ReportModelError("no model given to the interpreter");
        return nullptr;
    }
    auto interp = std::make_unique<TfLiteInterpreter>();
    interp->model = model->data;
    // The options are copied, so the caller may change or delete its object afterwards without
    // effect here. They are set before BuildGraph so that its errors already reach the caller's
    // reporter.
    if (optional_options) interp->options = *optional_options;
    try {
        if (!mwtflite::BuildGraph(*interp)) return nullptr;
    } catch (const std::exception& e) {
        interp->Report("cannot build the interpreter: %s", e.what());
        return nullptr;
    }
    return interp.release();
}

void TFL_DeleteInterpreter(TfLiteInterpreter* interpreter) { delete interpreter; }

int32_t TFL_InterpreterGetInputTensorCount(const TfLiteInterpreter* interpreter) {
    return interpreter ? static_cast<int32_t>(interpreter->inputs.size()) : 0;
}

TfLiteTensor* TFL_InterpreterGetInputTensor(const TfLiteInterpreter* interpreter, int32_t input_index) {
    return interpreter ? TensorAt(interpreter, interpreter->inputs, input_index) : nullptr;
}

TfLiteStatus TFL_InterpreterResizeInputTensor(TfLiteInterpreter* interpreter, int32_t input_index,
                                              const int* input_dims, int32_t input_dims_size) {
    // Covers both a null interpreter and an index out of range, so past the next check the
    // interpreter is known to be non-null.
    TfLiteTensor* tensor = TFL_InterpreterGetInputTensor(interpreter, input_index);
    if (tensor == nullptr) {
        if (interpreter) interpreter->Report("ResizeInputTensor: no input %d", input_index);
        return kTfLiteError;
    }
    // Zero dimensions with a null pointer is accepted and gives an empty shape; Allocate refuses
    // that later, as it does a dimension of 0.
    if (input_dims_size < 0 || (input_dims_size > 0 && input_dims == nullptr)) {
        interpreter->Report("ResizeInputTensor: no dimensions given");
        return kTfLiteError;
    }
    if (input_dims_size > 16) {
        interpreter->Report("ResizeInputTensor: %d dimensions", input_dims_size);
        return kTfLiteError;
    }
    std::vector<int> dims(input_dims, input_dims + input_dims_size);
    for (int d : dims) {
        if (d < 0) {
            interpreter->Report("ResizeInputTensor: negative dimension %d", d);
            return kTfLiteError;
        }
    }
    // An unchanged shape keeps the current allocation, so data pointers already handed out stay
    // usable and no new Allocate is needed.
    if (dims == tensor->dims) return kTfLiteOk;
    tensor->dims = std::move(dims);
    // Both levels must be cleared: the interpreter flag makes Invoke refuse and Allocate start
    // over, the tensor flags make Data() return null rather than storage sized for the old shape.
    interpreter->allocated = false;
    for (TfLiteTensor& t : interpreter->tensors) t.allocated = false;
    return kTfLiteOk;
}

TfLiteStatus TFL_InterpreterAllocateTensors(TfLiteInterpreter* interpreter) {
    if (interpreter == nullptr) return kTfLiteError;
    try {
        return mwtflite::Allocate(*interpreter) ? kTfLiteOk : kTfLiteError;
    } catch (const std::exception& e) {
        interpreter->Report("cannot allocate tensors: %s", e.what());
        return kTfLiteError;
    }
}

TfLiteStatus TFL_InterpreterInvoke(TfLiteInterpreter* interpreter) {
    if (interpreter == nullptr) return kTfLiteError;
    return mwtflite::Invoke(*interpreter) ? kTfLiteOk : kTfLiteError;
}

int32_t TFL_InterpreterGetOutputTensorCount(const TfLiteInterpreter* interpreter) {
    return interpreter ? static_cast<int32_t>(interpreter->outputs.size()) : 0;
}

const TfLiteTensor* TFL_InterpreterGetOutputTensor(const TfLiteInterpreter* interpreter, int32_t output_index) {
    return interpreter ? TensorAt(interpreter, interpreter->outputs, output_index) : nullptr;
}

TfLiteType TFL_TensorType(const TfLiteTensor* tensor) { return tensor ? tensor->type : kTfLiteNoType; }

int32_t TFL_TensorNumDims(const TfLiteTensor* tensor) { return tensor ? static_cast<int32_t>(tensor->dims.size()) : 0; }

// An index outside the rank gives 0, the same answer as a null tensor.
int32_t TFL_TensorDim(const TfLiteTensor* tensor, int32_t dim_index) {
    if (tensor == nullptr || dim_index < 0 || static_cast<size_t>(dim_index) >= tensor->dims.size()) return 0;
    return tensor->dims[dim_index];
}

size_t TFL_TensorByteSize(const TfLiteTensor* tensor) { return tensor ? tensor->Bytes() : 0; }

void* TFL_TensorData(const TfLiteTensor* tensor) { return tensor ? tensor->Data() : nullptr; }

const char* TFL_TensorName(const TfLiteTensor* tensor) { return tensor ? tensor->name.c_str() : nullptr; }

// Only graph inputs may be written, which keeps callers away from constants that point into the
// model. The size must match exactly, for example 3136 bytes for a float [1, 28, 28, 1], and the
// tensor must be allocated, since Data() is null before that.
TfLiteStatus TFL_TensorCopyFromBuffer(TfLiteTensor* tensor, const void* input_data, size_t input_data_size) {
    if (tensor == nullptr || tensor->role != mwtflite::TensorRole::Input) return kTfLiteError;
    void* data = tensor->Data();
    if (data == nullptr || input_data == nullptr || input_data_size != tensor->Bytes()) return kTfLiteError;
    std::memcpy(data, input_data, input_data_size);
    return kTfLiteOk;
}

// Unlike the copy in, this accepts a tensor of whatever role, as long as it has data and the size
// matches exactly.
TfLiteStatus TFL_TensorCopyToBuffer(const TfLiteTensor* tensor, void* output_data, size_t output_data_size) {
    if (tensor == nullptr) return kTfLiteError;
    const void* data = tensor->Data();
    if (data == nullptr || output_data == nullptr || output_data_size != tensor->Bytes()) return kTfLiteError;
    std::memcpy(output_data, data, output_data_size);
    return kTfLiteOk;
}

}  // extern "C"
