/*
 * Wraps the TensorFlow Lite C interface in an object that owns the native model and interpreter,
 * and turns status codes into exceptions. Callers resize the input, allocate the tensors, copy the
 * input in, invoke and then copy the output out, in that order.
 */
#include "recognition/Interpreter.h"

#include <stdexcept>

#include "tflite/c_api.h"

namespace Marrowick {

Interpreter::Interpreter(std::vector<uint8_t> modelBytes) : bytes_(std::move(modelBytes)) {
    model = TFL_NewModel(bytes_.data(), bytes_.size());
    if (!model) throw std::runtime_error("Failed to create TensorFlowLite Model");
    interpreter = TFL_NewInterpreter(model, nullptr);
    if (!interpreter) {
        // A throwing constructor doesn't run the destructor, so the model must be released here.
        Dispose();
        throw std::runtime_error("Failed to create TensorFlowLite Interpreter");
    }
}

Interpreter::~Interpreter() { Dispose(); }

// The interpreter goes before the model it was built from. Clearing both pointers lets the
// destructor follow an explicit Dispose without a double delete.
void Interpreter::Dispose() {
    if (interpreter) TFL_DeleteInterpreter(interpreter);
    interpreter = nullptr;
    if (model) TFL_DeleteModel(model);
    model = nullptr;
}

void Interpreter::ThrowIfError(int status) {
    if (status != 0) throw std::runtime_error("TensorFlowLite operation failed.");
}

void Interpreter::ResizeInputTensor(int index, std::span<const int> shape) {
    ThrowIfError(TFL_InterpreterResizeInputTensor(interpreter, index, shape.data(), static_cast<int32_t>(shape.size())));
}

void Interpreter::AllocateTensors() { ThrowIfError(TFL_InterpreterAllocateTensors(interpreter)); }

void Interpreter::SetInputTensorData(int index, std::span<const float> data) {
    TfLiteTensor* tensor = TFL_InterpreterGetInputTensor(interpreter, index);
    if (!tensor) ThrowIfError(kTfLiteError);
    // The byte count must equal the tensor's size: 4096 floats make 16384 bytes.
    ThrowIfError(TFL_TensorCopyFromBuffer(tensor, data.data(), data.size_bytes()));
}

void Interpreter::Invoke() { ThrowIfError(TFL_InterpreterInvoke(interpreter)); }

void Interpreter::GetOutputTensorData(int index, std::span<float> data) {
    const TfLiteTensor* tensor = TFL_InterpreterGetOutputTensor(interpreter, index);
    if (!tensor) ThrowIfError(kTfLiteError);
    ThrowIfError(TFL_TensorCopyToBuffer(tensor, data.data(), data.size_bytes()));
}

int Interpreter::GetInputTensorCount() const { return TFL_InterpreterGetInputTensorCount(interpreter); }
int Interpreter::GetOutputTensorCount() const { return TFL_InterpreterGetOutputTensorCount(interpreter); }

}  // namespace Marrowick
