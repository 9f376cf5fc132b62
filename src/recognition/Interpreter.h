#pragma once
// Thin layer over the classifier runtime's C interface. Every failing native call throws
// std::runtime_error("TensorFlowLite operation failed.").
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct TfLiteModel;
struct TfLiteInterpreter;

namespace Marrowick {

class Interpreter {
public:
    static constexpr const char* TensorFlowLibrary = "tensorflowlite_c";

    // Keeps the bytes (unmoved) for as long as the native model lives.
    explicit Interpreter(std::vector<uint8_t> modelBytes);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    void Dispose();
    void ResizeInputTensor(int index, std::span<const int> shape);
    void AllocateTensors();
    void SetInputTensorData(int index, std::span<const float> data);
    void Invoke();
    void GetOutputTensorData(int index, std::span<float> data);
    int GetInputTensorCount() const;
    int GetOutputTensorCount() const;

private:
    static void ThrowIfError(int status);
    std::vector<uint8_t> bytes_;
    TfLiteModel* model = nullptr;
    TfLiteInterpreter* interpreter = nullptr;
};

}  // namespace Marrowick
