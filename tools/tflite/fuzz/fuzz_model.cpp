// libFuzzer target: any bytes through model creation, interpreter creation,
// allocation and one run must end in a refusal or a result, never a crash.
#include "tflite/c_api.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
void Quiet(void*, const char*, va_list) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);  // the model keeps pointing at its bytes
    TfLiteModel* model = TFL_NewModel(bytes.data(), bytes.size());
    if (!model) return 0;
    TfLiteInterpreterOptions* options = TFL_NewInterpreterOptions();
    TFL_InterpreterOptionsSetErrorReporter(options, Quiet, nullptr);
    TfLiteInterpreter* interp = TFL_NewInterpreter(model, options);
    TFL_DeleteInterpreterOptions(options);
    if (interp && TFL_InterpreterAllocateTensors(interp) == kTfLiteOk) {
        for (int32_t i = 0; i < TFL_InterpreterGetInputTensorCount(interp); ++i) {
            TfLiteTensor* in = TFL_InterpreterGetInputTensor(interp, i);
            std::vector<uint8_t> zeros(TFL_TensorByteSize(in));
            TFL_TensorCopyFromBuffer(in, zeros.data(), zeros.size());
        }
        if (TFL_InterpreterInvoke(interp) == kTfLiteOk) {
            const TfLiteTensor* out = TFL_InterpreterGetOutputTensor(interp, 0);
            std::vector<uint8_t> result(TFL_TensorByteSize(out));
            TFL_TensorCopyToBuffer(out, result.data(), result.size());
        }
    }
    TFL_DeleteInterpreter(interp);
    TFL_DeleteModel(model);
    return 0;
}
