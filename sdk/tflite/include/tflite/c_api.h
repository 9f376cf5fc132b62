/* C interface of the classifier runtime, under the TFL_ function names.
 *
 * The same calls are served either by our own runtime (a .tflite reader on
 * XNNPACK) or, when the build found an installed libtensorflowlite_c, by that
 * library. Status and type codes use the library's numbering.
 *
 * Call order: TFL_NewModel -> TFL_NewInterpreter -> (TFL_InterpreterResizeInputTensor)
 * -> TFL_InterpreterAllocateTensors -> TFL_TensorCopyFromBuffer -> TFL_InterpreterInvoke
 * -> TFL_TensorCopyToBuffer. The model bytes passed to TFL_NewModel must stay valid
 * and unmoved while the model or any interpreter made from it lives.
 */
#ifndef MW_TFLITE_C_API_H
#define MW_TFLITE_C_API_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum TfLiteStatus {
    kTfLiteOk = 0,
    kTfLiteError = 1,
    kTfLiteDelegateError = 2,
} TfLiteStatus;

typedef enum TfLiteType {
    kTfLiteNoType = 0,
    kTfLiteFloat32 = 1,
    kTfLiteInt32 = 2,
    kTfLiteUInt8 = 3,
    kTfLiteInt64 = 4,
    kTfLiteString = 5,
    kTfLiteBool = 6,
    kTfLiteInt16 = 7,
    kTfLiteComplex64 = 8,
    kTfLiteInt8 = 9,
    kTfLiteFloat16 = 10,
    kTfLiteFloat64 = 11,
} TfLiteType;

typedef struct TfLiteModel TfLiteModel;
typedef struct TfLiteInterpreterOptions TfLiteInterpreterOptions;
typedef struct TfLiteInterpreter TfLiteInterpreter;
typedef struct TfLiteTensor TfLiteTensor;

typedef void (*TFL_ErrorReporter)(void* user_data, const char* format, va_list args);

#if defined(MW_TFLITE_MODERN_NAMES)
/* The installed library exports only the later TfLite* names: map onto them. */
TfLiteModel* TfLiteModelCreate(const void* model_data, size_t model_size);
TfLiteModel* TfLiteModelCreateFromFile(const char* model_path);
void TfLiteModelDelete(TfLiteModel* model);
TfLiteInterpreterOptions* TfLiteInterpreterOptionsCreate(void);
void TfLiteInterpreterOptionsDelete(TfLiteInterpreterOptions* options);
void TfLiteInterpreterOptionsSetNumThreads(TfLiteInterpreterOptions* options, int32_t num_threads);
void TfLiteInterpreterOptionsSetErrorReporter(TfLiteInterpreterOptions* options, TFL_ErrorReporter reporter,
                                              void* user_data);
TfLiteInterpreter* TfLiteInterpreterCreate(const TfLiteModel* model, const TfLiteInterpreterOptions* options);
void TfLiteInterpreterDelete(TfLiteInterpreter* interpreter);
int32_t TfLiteInterpreterGetInputTensorCount(const TfLiteInterpreter* interpreter);
TfLiteTensor* TfLiteInterpreterGetInputTensor(const TfLiteInterpreter* interpreter, int32_t input_index);
TfLiteStatus TfLiteInterpreterResizeInputTensor(TfLiteInterpreter* interpreter, int32_t input_index,
                                                const int* input_dims, int32_t input_dims_size);
TfLiteStatus TfLiteInterpreterAllocateTensors(TfLiteInterpreter* interpreter);
TfLiteStatus TfLiteInterpreterInvoke(TfLiteInterpreter* interpreter);
int32_t TfLiteInterpreterGetOutputTensorCount(const TfLiteInterpreter* interpreter);
const TfLiteTensor* TfLiteInterpreterGetOutputTensor(const TfLiteInterpreter* interpreter, int32_t output_index);
TfLiteType TfLiteTensorType(const TfLiteTensor* tensor);
int32_t TfLiteTensorNumDims(const TfLiteTensor* tensor);
int32_t TfLiteTensorDim(const TfLiteTensor* tensor, int32_t dim_index);
size_t TfLiteTensorByteSize(const TfLiteTensor* tensor);
void* TfLiteTensorData(const TfLiteTensor* tensor);
const char* TfLiteTensorName(const TfLiteTensor* tensor);
TfLiteStatus TfLiteTensorCopyFromBuffer(TfLiteTensor* tensor, const void* input_data, size_t input_data_size);
TfLiteStatus TfLiteTensorCopyToBuffer(const TfLiteTensor* tensor, void* output_data, size_t output_data_size);

#define MW_TFL_MAP static inline
MW_TFL_MAP TfLiteModel* TFL_NewModel(const void* d, size_t n) { return TfLiteModelCreate(d, n); }
MW_TFL_MAP TfLiteModel* TFL_NewModelFromFile(const char* p) { return TfLiteModelCreateFromFile(p); }
MW_TFL_MAP void TFL_DeleteModel(TfLiteModel* m) { TfLiteModelDelete(m); }
MW_TFL_MAP TfLiteInterpreterOptions* TFL_NewInterpreterOptions(void) { return TfLiteInterpreterOptionsCreate(); }
MW_TFL_MAP void TFL_DeleteInterpreterOptions(TfLiteInterpreterOptions* o) { TfLiteInterpreterOptionsDelete(o); }
MW_TFL_MAP void TFL_InterpreterOptionsSetNumThreads(TfLiteInterpreterOptions* o, int32_t n) {
    TfLiteInterpreterOptionsSetNumThreads(o, n);
}
MW_TFL_MAP void TFL_InterpreterOptionsSetErrorReporter(TfLiteInterpreterOptions* o, TFL_ErrorReporter r, void* u) {
    TfLiteInterpreterOptionsSetErrorReporter(o, r, u);
}
MW_TFL_MAP TfLiteInterpreter* TFL_NewInterpreter(const TfLiteModel* m, const TfLiteInterpreterOptions* o) {
    return TfLiteInterpreterCreate(m, o);
}
MW_TFL_MAP void TFL_DeleteInterpreter(TfLiteInterpreter* i) { TfLiteInterpreterDelete(i); }
MW_TFL_MAP int32_t TFL_InterpreterGetInputTensorCount(const TfLiteInterpreter* i) {
    return TfLiteInterpreterGetInputTensorCount(i);
}
MW_TFL_MAP TfLiteTensor* TFL_InterpreterGetInputTensor(const TfLiteInterpreter* i, int32_t k) {
    return TfLiteInterpreterGetInputTensor(i, k);
}
MW_TFL_MAP TfLiteStatus TFL_InterpreterResizeInputTensor(TfLiteInterpreter* i, int32_t k, const int* d, int32_t n) {
    return TfLiteInterpreterResizeInputTensor(i, k, d, n);
}
MW_TFL_MAP TfLiteStatus TFL_InterpreterAllocateTensors(TfLiteInterpreter* i) {
    return TfLiteInterpreterAllocateTensors(i);
}
MW_TFL_MAP TfLiteStatus TFL_InterpreterInvoke(TfLiteInterpreter* i) { return TfLiteInterpreterInvoke(i); }
MW_TFL_MAP int32_t TFL_InterpreterGetOutputTensorCount(const TfLiteInterpreter* i) {
    return TfLiteInterpreterGetOutputTensorCount(i);
}
MW_TFL_MAP const TfLiteTensor* TFL_InterpreterGetOutputTensor(const TfLiteInterpreter* i, int32_t k) {
    return TfLiteInterpreterGetOutputTensor(i, k);
}
MW_TFL_MAP TfLiteType TFL_TensorType(const TfLiteTensor* t) { return TfLiteTensorType(t); }
MW_TFL_MAP int32_t TFL_TensorNumDims(const TfLiteTensor* t) { return TfLiteTensorNumDims(t); }
MW_TFL_MAP int32_t TFL_TensorDim(const TfLiteTensor* t, int32_t k) { return TfLiteTensorDim(t, k); }
MW_TFL_MAP size_t TFL_TensorByteSize(const TfLiteTensor* t) { return TfLiteTensorByteSize(t); }
MW_TFL_MAP void* TFL_TensorData(const TfLiteTensor* t) { return TfLiteTensorData(t); }
MW_TFL_MAP const char* TFL_TensorName(const TfLiteTensor* t) { return TfLiteTensorName(t); }
MW_TFL_MAP TfLiteStatus TFL_TensorCopyFromBuffer(TfLiteTensor* t, const void* d, size_t n) {
    return TfLiteTensorCopyFromBuffer(t, d, n);
}
MW_TFL_MAP TfLiteStatus TFL_TensorCopyToBuffer(const TfLiteTensor* t, void* d, size_t n) {
    return TfLiteTensorCopyToBuffer(t, d, n);
}
#undef MW_TFL_MAP

#else

/* Verifies and wraps a model held in memory. NULL when the bytes are not a
 * valid model. The bytes are not copied (except to realign them). */
TfLiteModel* TFL_NewModel(const void* model_data, size_t model_size);
/* Reads a model file into memory owned by the model. NULL on failure. */
TfLiteModel* TFL_NewModelFromFile(const char* model_path);
void TFL_DeleteModel(TfLiteModel* model);

TfLiteInterpreterOptions* TFL_NewInterpreterOptions(void);
void TFL_DeleteInterpreterOptions(TfLiteInterpreterOptions* options);
void TFL_InterpreterOptionsSetNumThreads(TfLiteInterpreterOptions* options, int32_t num_threads);
/* Errors of interpreters made with these options go to reporter instead of stderr. */
void TFL_InterpreterOptionsSetErrorReporter(TfLiteInterpreterOptions* options, TFL_ErrorReporter reporter,
                                            void* user_data);

/* NULL when the model uses an operator or tensor type the runtime cannot run.
 * options may be NULL. The interpreter keeps what it needs of the model: the
 * model handle may be deleted first (its bytes must stay). */
TfLiteInterpreter* TFL_NewInterpreter(const TfLiteModel* model, const TfLiteInterpreterOptions* optional_options);
void TFL_DeleteInterpreter(TfLiteInterpreter* interpreter);

int32_t TFL_InterpreterGetInputTensorCount(const TfLiteInterpreter* interpreter);
TfLiteTensor* TFL_InterpreterGetInputTensor(const TfLiteInterpreter* interpreter, int32_t input_index);
/* Takes effect at the next TFL_InterpreterAllocateTensors. */
TfLiteStatus TFL_InterpreterResizeInputTensor(TfLiteInterpreter* interpreter, int32_t input_index,
                                              const int* input_dims, int32_t input_dims_size);
TfLiteStatus TFL_InterpreterAllocateTensors(TfLiteInterpreter* interpreter);
TfLiteStatus TFL_InterpreterInvoke(TfLiteInterpreter* interpreter);
int32_t TFL_InterpreterGetOutputTensorCount(const TfLiteInterpreter* interpreter);
const TfLiteTensor* TFL_InterpreterGetOutputTensor(const TfLiteInterpreter* interpreter, int32_t output_index);

TfLiteType TFL_TensorType(const TfLiteTensor* tensor);
int32_t TFL_TensorNumDims(const TfLiteTensor* tensor);
int32_t TFL_TensorDim(const TfLiteTensor* tensor, int32_t dim_index);
size_t TFL_TensorByteSize(const TfLiteTensor* tensor);
/* NULL until the tensors are allocated (and again after a resize). */
void* TFL_TensorData(const TfLiteTensor* tensor);
const char* TFL_TensorName(const TfLiteTensor* tensor);
/* kTfLiteError unless input_data_size equals the tensor's byte size. */
TfLiteStatus TFL_TensorCopyFromBuffer(TfLiteTensor* tensor, const void* input_data, size_t input_data_size);
TfLiteStatus TFL_TensorCopyToBuffer(const TfLiteTensor* tensor, void* output_data, size_t output_data_size);

#endif

#ifdef __cplusplus
}
#endif

#endif /* MW_TFLITE_C_API_H */
