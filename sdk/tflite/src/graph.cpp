// Operator tables, shape inference and the XNNPACK runtime behind an interpreter.
#include "runtime.h"

#include "model_subset_generated.h"

#ifdef MW_TFLITE_PORTABLE
#include "portable_kernels.h"
#else
#include <pthreadpool.h>
#include <xnnpack.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>

namespace mwtflite {

namespace {

// Refuses shapes no phone-sized model has (and that a damaged file may claim).
constexpr int64_t kMaxTensorElements = int64_t(1) << 26;

// A result of 0 marks a type without a fixed element size here, such as STRING. ReadTensors relies
// on that to refuse constant data of such types.
size_t ElementSize(TfLiteType type) {
    switch (type) {
        case kTfLiteFloat32:
        case kTfLiteInt32: return 4;
        case kTfLiteUInt8:
        case kTfLiteInt8:
        case kTfLiteBool: return 1;
        case kTfLiteInt16:
        case kTfLiteFloat16: return 2;
        case kTfLiteInt64:
        case kTfLiteFloat64:
        case kTfLiteComplex64: return 8;
        default: return 0;
    }
}

// There is no default case on purpose of range: a value read from the file that matches no
// enumerator falls out of the switch and becomes kTfLiteNoType.
TfLiteType ToCType(TensorType type) {
    switch (type) {
        case TensorType::FLOAT32: return kTfLiteFloat32;
        case TensorType::FLOAT16: return kTfLiteFloat16;
        case TensorType::INT32: return kTfLiteInt32;
        case TensorType::UINT8: return kTfLiteUInt8;
        case TensorType::INT64: return kTfLiteInt64;
        case TensorType::STRING: return kTfLiteString;
        case TensorType::BOOL: return kTfLiteBool;
        case TensorType::INT16: return kTfLiteInt16;
        case TensorType::COMPLEX64: return kTfLiteComplex64;
        case TensorType::INT8: return kTfLiteInt8;
        case TensorType::FLOAT64: return kTfLiteFloat64;
    }
    return kTfLiteNoType;
}

const char* TypeName(TfLiteType type) {
    switch (type) {
        case kTfLiteFloat32: return "FLOAT32";
        case kTfLiteInt32: return "INT32";
        case kTfLiteUInt8: return "UINT8";
        case kTfLiteInt64: return "INT64";
        case kTfLiteString: return "STRING";
        case kTfLiteBool: return "BOOL";
        case kTfLiteInt16: return "INT16";
        case kTfLiteComplex64: return "COMPLEX64";
        case kTfLiteInt8: return "INT8";
        case kTfLiteFloat16: return "FLOAT16";
        case kTfLiteFloat64: return "FLOAT64";
        default: return "unknown type";
    }
}

// An empty shape is a scalar and gives 1; a 0 dimension gives 0. The division tests the product
// before it is formed, so n never passes 2^40. For [65536, 65536, 65536], n is 2^32 after two
// steps, which exceeds 2^40 / 65536 = 2^24, so the result is 2^40. Dimensions must not be
// negative.
int64_t NumElements(const std::vector<int>& dims) {
    int64_t n = 1;
    for (int d : dims) {
        if (d > 0 && n > (int64_t(1) << 40) / d) return int64_t(1) << 40;  // saturates: far past any limit
        n *= d;
    }
    return n;
}

std::string ShapeText(const std::vector<int>& dims) {
    std::string s = "[";
    for (size_t i = 0; i < dims.size(); ++i) s += (i ? "," : "") + std::to_string(dims[i]);
    return s + "]";
}

// Fused activation as output bounds; false for the ones that are not a clamp.
bool ActivationBounds(ActivationFunctionType act, float& lo, float& hi) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    switch (act) {
        case ActivationFunctionType::NONE:
            lo = -inf;
            hi = inf;
            return true;
        case ActivationFunctionType::RELU:
            lo = 0.0f;
            hi = inf;
            return true;
        case ActivationFunctionType::RELU6:
            lo = 0.0f;
            hi = 6.0f;
            return true;
        case ActivationFunctionType::RELU_N1_TO_1:
            lo = -1.0f;
            hi = 1.0f;
            return true;
        default: return false;
    }
}

// Output size and leading/trailing padding along one axis, TensorFlow's way.
bool WindowAxis(int in, int kernel, int stride, int dilation, bool same, int& out, int& padBefore, int& padAfter) {
    // Span of the dilated kernel: kernel 3 with dilation 2 covers (3 - 1) * 2 + 1 = 5 positions.
    // The 64-bit product matters because kernel and dilation both come from the model file.
    const int64_t effective = int64_t(kernel - 1) * dilation + 1;
    if (effective > in + int64_t(1 << 20)) return false;  // no sane window; keeps the sums in range
    if (same) {
        // SAME padding: the output size is the input size divided by the stride, rounded up,
        // whatever the kernel. The stride must be at least 1, which CheckWindow ensures.
        out = static_cast<int>((int64_t(in) + stride - 1) / stride);
        // Padding needed for the last window to fit. Input 224, kernel 3, stride 2 gives out = 112
        // and total = 111 * 2 + 3 - 224 = 1. A stride larger than the kernel can make the sum
        // negative, hence the floor at 0.
        const int64_t total = std::max<int64_t>(int64_t(out - 1) * stride + effective - in, 0);
        // The odd element goes to the end: a total of 1 becomes 0 before and 1 after. Splitting it
        // the other way would shift each window by one position.
        padBefore = static_cast<int>(total / 2);
        padAfter = static_cast<int>(total - padBefore);
    } else {
        // VALID padding: only windows fully inside the input count. Input 28, kernel 5, stride 1
        // gives 23 / 1 + 1 = 24, and an input smaller than the kernel has no output at all.
        if (in < effective) return false;
        out = static_cast<int>((in - effective) / stride + 1);
        padBefore = padAfter = 0;
    }
    // With SAME padding an input of 0 gets this far with out = 0 and is refused here.
    return out > 0;
}

struct OpName {
    BuiltinOperator code;
    OpKind kind;
};
// The complete list of accepted operators. A new entry also needs a case in ReadOperator, in
// InferShape and in the execution code of both builds.
constexpr OpName kSupported[] = {
    {BuiltinOperator::CONV_2D, OpKind::Conv},
    {BuiltinOperator::DEPTHWISE_CONV_2D, OpKind::DepthwiseConv},
    {BuiltinOperator::MAX_POOL_2D, OpKind::MaxPool},
    {BuiltinOperator::AVERAGE_POOL_2D, OpKind::AveragePool},
    {BuiltinOperator::FULLY_CONNECTED, OpKind::FullyConnected},
    {BuiltinOperator::RESHAPE, OpKind::Reshape},
    {BuiltinOperator::SOFTMAX, OpKind::Softmax},
    {BuiltinOperator::ADD, OpKind::Add},
    {BuiltinOperator::MEAN, OpKind::Mean},
};

// The code comes from the file and may lie outside the enum, in which case the name is empty and
// only the number is printed.
std::string CodeText(int32_t code) {
    const char* name = EnumNameBuiltinOperator(static_cast<BuiltinOperator>(code));
    if (name && *name) return std::string(name) + " (" + std::to_string(code) + ")";
    return "builtin operator " + std::to_string(code);
}

#ifdef MW_TFLITE_PORTABLE
// Stands in for the XNNPACK constant of the same name, so the rank checks shared by both builds
// compile without its headers.
constexpr size_t XNN_MAX_TENSOR_DIMS = 6;
#else
// XNNPACK's state is process-wide, so all interpreters share one initialisation and call_once
// makes concurrent first calls wait for it. A failure is remembered too: later calls report it
// again without another attempt.
void InitXnnpack(bool& ok) {
    static std::once_flag once;
    static bool initialized = false;
    std::call_once(once, [] { initialized = xnn_initialize(nullptr) == xnn_status_success; });
    ok = initialized;
}
#endif

// Reads the operator table of subgraph 0 into `interp.ops`, checking every
// operand against what the kernels below accept.
class GraphBuilder {
public:
    explicit GraphBuilder(TfLiteInterpreter& interp) : in_(interp) {}

    // The order is fixed: ReadEnds changes the roles of tensors that ReadTensors created, and
    // ReadOperators needs those roles and the input list to know what is available.
    bool Build() {
        const Model* model = in_.model->root;
        const SubGraph* graph = model->subgraphs()->Get(0);
        if (!ReadTensors(model, graph)) return false;
        if (!ReadEnds(graph)) return false;
        return ReadOperators(model, graph);
    }

private:
    template <typename... Args>
    bool Fail(const char* format, Args... args) {
        in_.Report(format, args...);
        return false;
    }
    // A plain message takes this overload rather than the template, and is passed through \"%s\"
    // so that a percent sign in it is not read as a format.
    bool Fail(const char* message) {
        in_.Report("%s", message);
        return false;
    }

    // Creates one TfLiteTensor per file tensor, at the same index, so indices from the file can be
    // used directly everywhere else. A tensor with buffer data becomes a Constant; the others keep
    // their initial role until ReadEnds looks at them.
    bool ReadTensors(const Model* model, const SubGraph* graph) {
        const auto* tensors = graph->tensors();
        if (tensors == nullptr || tensors->size() == 0) return Fail("subgraph has no tensors");
        const auto* buffers = model->buffers();
        // The only place that sizes this vector. Tensor pointers handed out through the C API
        // depend on it never being resized again.
        in_.tensors.resize(tensors->size());
        for (flatbuffers::uoffset_t i = 0; i < tensors->size(); ++i) {
            const Tensor* src = tensors->Get(i);
            TfLiteTensor& t = in_.tensors[i];
            t.name = src->name() ? src->name()->str() : std::string();
            t.type = ToCType(src->type());
            if (src->shape()) {
                for (int d : *src->shape()) {
                    if (d < 0) return Fail("tensor %u (%s) has a negative dimension", i, t.name.c_str());
                    t.dims.push_back(d);
                }
            }
            if (src->is_variable())
                return Fail("tensor %u (%s) is a variable, which is not supported", i, t.name.c_str());
            const uint32_t b = src->buffer();
            // Buffer 0 is the format's empty buffer by convention, so the tensor has no data of
            // its own and is computed or supplied at run time.
            if (b == 0) continue;
            if (buffers == nullptr || b >= buffers->size()) return Fail("tensor %u refers to missing buffer %u", i, b);
            const Buffer* buffer = buffers->Get(b);
            const uint8_t* data = nullptr;
            size_t bytes = 0;
            if (buffer->data() && buffer->data()->size() > 0) {
                data = buffer->data()->data();
                bytes = buffer->data()->size();
            } else if (buffer->offset() > 1) {
                // Data stored after the flatbuffer, addressed from the file's start.
                if (buffer->offset() > in_.model->size || buffer->size() > in_.model->size - buffer->offset())
                    return Fail("buffer %u lies outside the model data", b);
                // The preceding check compares the size with what remains after the offset instead
                // of adding the two, because a sum of two huge values from the file could wrap
                // around and pass.
                data = in_.model->base + buffer->offset();
                bytes = buffer->size();
            }
            // An empty buffer is no error: the tensor simply stays non-constant. Every Constant
            // therefore has at least one byte of data.
            if (data == nullptr) continue;
            // Requiring an exact match lets later code index a constant by its shape alone. A
            // float filter [8, 3, 3, 1] must hold 72 * 4 = 288 bytes. Since the data is not empty,
            // it also means that no constant has a 0 dimension, so dividing by a filter's
            // dimension is possible without a further test.
            const size_t expected = static_cast<size_t>(NumElements(t.dims)) * ElementSize(t.type);
            if (ElementSize(t.type) == 0 || bytes != expected)
                return Fail("tensor %u (%s) holds %zu bytes of data, its shape needs %zu", i, t.name.c_str(), bytes,
                            expected);
            t.role = TensorRole::Constant;
            // Points into the model's bytes without copying, so the model data must outlive the
            // interpreter's use of this tensor.
            t.constData = data;
            t.constBytes = bytes;
        }
        return true;
    }

    // Tensor references use -1 for an omitted optional operand, and a file may contain other bad
    // values, so both ends of the range are tested.
    bool ValidIndex(int t) const { return t >= 0 && static_cast<size_t>(t) < in_.tensors.size(); }

    // The role doubles as a visited mark. A tensor must still be Intermediate when it is listed,
    // so a constant, a repeated entry, or an input that is also listed as an output is refused.
    // Inputs come first for that reason.
    bool ReadEnds(const SubGraph* graph) {
        if (!graph->inputs() || graph->inputs()->size() == 0) return Fail("subgraph has no inputs");
        if (!graph->outputs() || graph->outputs()->size() == 0) return Fail("subgraph has no outputs");
        for (int t : *graph->inputs()) {
            if (!ValidIndex(t)) return Fail("graph input refers to missing tensor %d", t);
            TfLiteTensor& tensor = in_.tensors[t];
            if (tensor.role != TensorRole::Intermediate) return Fail("graph input %d is a constant or repeated", t);
            // Outputs get no type check here; ReadOperators makes it when it meets the operator
            // that writes them.
            if (tensor.type != kTfLiteFloat32)
                return Fail("graph input %d (%s) is %s; only FLOAT32 is supported", t, tensor.name.c_str(),
                            TypeName(tensor.type));
            tensor.role = TensorRole::Input;
            in_.inputs.push_back(t);
        }
        for (int t : *graph->outputs()) {
            if (!ValidIndex(t)) return Fail("graph output refers to missing tensor %d", t);
            TfLiteTensor& tensor = in_.tensors[t];
            if (tensor.role != TensorRole::Intermediate)
                return Fail("graph output %d is a constant, a graph input or repeated", t);
            tensor.role = TensorRole::Output;
            in_.outputs.push_back(t);
        }
        return true;
    }

    // An operand computed at run time: must exist, be float and already be available.
    bool Activation(const Op& op, int t) {
        if (!ValidIndex(t)) return Fail("operator %d refers to missing tensor %d", op.index, t);
        const TfLiteTensor& tensor = in_.tensors[t];
        if (tensor.type != kTfLiteFloat32)
            return Fail("operator %d: tensor %d (%s) is %s; only FLOAT32 is supported", op.index, t,
                        tensor.name.c_str(), TypeName(tensor.type));
        // Constants are readable from the start and are not tracked in available_.
        if (tensor.role == TensorRole::Constant) return true;
        if (!available_[t]) return Fail("operator %d reads tensor %d before it is computed", op.index, t);
        return true;
    }

    // A constant operand of the given type and rank (rank < 0: any).
    bool Constant(const Op& op, int t, TfLiteType type, int rank, const char* what) {
        if (!ValidIndex(t)) return Fail("operator %d refers to missing tensor %d", op.index, t);
        const TfLiteTensor& tensor = in_.tensors[t];
        if (tensor.role != TensorRole::Constant)
            return Fail("operator %d: %s (tensor %d) must be constant", op.index, what, t);
        if (tensor.type != type)
            return Fail("operator %d: %s (tensor %d) is %s, expected %s", op.index, what, t, TypeName(tensor.type),
                        TypeName(type));
        if (rank >= 0 && static_cast<int>(tensor.dims.size()) != rank)
            return Fail("operator %d: %s (tensor %d) has rank %zu, expected %d", op.index, what, t, tensor.dims.size(),
                        rank);
        return true;
    }

    // The bias is optional: a missing third input or an index of -1 means none. Constant has
    // already enforced rank 1 when dims[0] is read.
    bool Bias(const Op& op, int outChannels) {
        if (op.inputs.size() < 3 || op.inputs[2] < 0) return true;
        if (!Constant(op, op.inputs[2], kTfLiteFloat32, 1, "bias")) return false;
        if (in_.tensors[op.inputs[2]].dims[0] != outChannels)
            return Fail("operator %d: bias has %d values for %d output channels", op.index,
                        in_.tensors[op.inputs[2]].dims[0], outChannels);
        return true;
    }

    // Stores the fused activation as the limits outMin and outMax, which the kernels apply to
    // their results. RELU6 becomes 0 and 6; one that is not a simple clamp, such as TANH, is
    // refused.
    bool Clamp(Op& op, ActivationFunctionType act) {
        if (!ActivationBounds(act, op.outMin, op.outMax))
            return Fail("operator %d: fused activation %s is not supported", op.index,
                        EnumNameActivationFunctionType(act));
        return true;
    }

    bool ReadOperators(const Model* model, const SubGraph* graph) {
        // Tracks which non-constant tensors hold a value at the current point of the list.
        // Operators run in file order, so each may read only graph inputs and results of earlier
        // operators.
        available_.assign(in_.tensors.size(), false);
        for (int t : in_.inputs) available_[t] = true;
        const auto* codes = model->operator_codes();
        const auto* operators = graph->operators();
        if (operators == nullptr || operators->size() == 0) return Fail("subgraph has no operators");
        for (flatbuffers::uoffset_t i = 0; i < operators->size(); ++i) {
            const Operator* src = operators->Get(i);
            Op op{};
            op.index = static_cast<int>(i);
            if (codes == nullptr || src->opcode_index() >= codes->size())
                return Fail("operator %u refers to missing operator code %u", i, src->opcode_index());
            const OperatorCode* code = codes->Get(src->opcode_index());
            // Older writers fill only the byte-sized field, newer ones both.
            const int32_t builtin = std::max<int32_t>(code->deprecated_builtin_code(),
                                                      static_cast<int32_t>(code->builtin_code()));
            if (builtin == static_cast<int32_t>(BuiltinOperator::CUSTOM))
                return Fail("operator %u is the custom operator '%s', which is not supported", i,
                            code->custom_code() ? code->custom_code()->c_str() : "");
            // The table is small, so a linear search is enough. The comparison is made on integers
            // because the file's code need not be a valid enumerator.
            const OpName* found = std::find_if(std::begin(kSupported), std::end(kSupported),
                                               [&](const OpName& n) { return static_cast<int32_t>(n.code) == builtin; });
            if (found == std::end(kSupported))
                return Fail("operator %u is %s, which is not supported", i, CodeText(builtin).c_str());
            op.kind = found->kind;
            if (src->inputs()) op.inputs.assign(src->inputs()->begin(), src->inputs()->end());
            if (!src->outputs() || src->outputs()->size() != 1)
                return Fail("operator %u (%s) must have exactly one output", i, CodeText(builtin).c_str());
            op.output = src->outputs()->Get(0);
            // Runs before the output is marked available, so an operator that reads its own output
            // is refused.
            if (!ReadOperator(src, op)) return false;
            // ReadOperator checks only the operands it reads; the output index is still unchecked
            // at this point and must be tested before it is used below.
            if (!ValidIndex(op.output)) return Fail("operator %u writes missing tensor %d", i, op.output);
            TfLiteTensor& out = in_.tensors[op.output];
            if (out.type != kTfLiteFloat32)
                return Fail("operator %u: output tensor %d is %s; only FLOAT32 is supported", i, op.output,
                            TypeName(out.type));
            if (out.role == TensorRole::Constant || out.role == TensorRole::Input || available_[op.output])
                return Fail("operator %u writes tensor %d, which is a constant, an input or written before", i,
                            op.output);
            // Each tensor is written at most once, which the check above enforces. Kernels can
            // therefore count on input and output storage being different, and the order of the
            // list is a valid execution order.
            available_[op.output] = true;
            in_.ops.push_back(std::move(op));
        }
        // Without this, a caller could be handed an output tensor that no operator ever fills.
        for (int t : in_.outputs)
            if (!available_[t]) return Fail("graph output %d is never computed", t);
        return true;
    }

    bool NeedInputs(const Op& op, size_t lo, size_t hi) {
        if (op.inputs.size() < lo || op.inputs.size() > hi)
            return Fail("operator %d has %zu inputs, expected %zu to %zu", op.index, op.inputs.size(), lo, hi);
        return true;
    }

    // Fills the fields of `op` that its kind needs and checks everything that does not depend on
    // the input size. Shapes can change through ResizeInputTensor, so checks that compare with the
    // input's dimensions are left to InferShape. The input count is tested first because the
    // conditions after it index op.inputs.
    bool ReadOperator(const Operator* src, Op& op) {
        switch (op.kind) {
            case OpKind::Conv: {
                const auto* o = src->builtin_options_as_Conv2DOptions();
                if (!o) return Fail("operator %d: CONV_2D without options", op.index);
                if (!NeedInputs(op, 2, 3) || !Activation(op, op.inputs[0]) ||
                    !Constant(op, op.inputs[1], kTfLiteFloat32, 4, "filter"))
                    return false;
                op.samePadding = o->padding() == Padding::SAME;
                op.strideW = o->stride_w();
                op.strideH = o->stride_h();
                op.dilationW = o->dilation_w_factor();
                op.dilationH = o->dilation_h_factor();
                // A convolution filter has the layout [outputs, h, w, inputs], so the bias needs
                // one value per dims[0].
                return Bias(op, in_.tensors[op.inputs[1]].dims[0]) && Clamp(op, o->fused_activation_function()) &&
                       CheckWindow(op);
            }
            case OpKind::DepthwiseConv: {
                const auto* o = src->builtin_options_as_DepthwiseConv2DOptions();
                if (!o) return Fail("operator %d: DEPTHWISE_CONV_2D without options", op.index);
                if (!NeedInputs(op, 2, 3) || !Activation(op, op.inputs[0]) ||
                    !Constant(op, op.inputs[1], kTfLiteFloat32, 4, "filter"))
                    return false;
                if (in_.tensors[op.inputs[1]].dims[0] != 1)
                    return Fail("operator %d: depthwise filter must have shape [1, h, w, channels]", op.index);
                op.samePadding = o->padding() == Padding::SAME;
                op.strideW = o->stride_w();
                op.strideH = o->stride_h();
                op.dilationW = o->dilation_w_factor();
                op.dilationH = o->dilation_h_factor();
                // A depthwise filter [1, h, w, channels] carries its output channels in the last
                // dimension, so the bias is matched with dims[3] instead.
                return Bias(op, in_.tensors[op.inputs[1]].dims[3]) && Clamp(op, o->fused_activation_function()) &&
                       CheckWindow(op);
            }
            case OpKind::MaxPool:
            case OpKind::AveragePool: {
                const auto* o = src->builtin_options_as_Pool2DOptions();
                if (!o) return Fail("operator %d: pooling without options", op.index);
                if (!NeedInputs(op, 1, 1) || !Activation(op, op.inputs[0])) return false;
                op.samePadding = o->padding() == Padding::SAME;
                op.strideW = o->stride_w();
                op.strideH = o->stride_h();
                op.filterW = o->filter_width();
                op.filterH = o->filter_height();
                if (op.filterW < 1 || op.filterH < 1)
                    return Fail("operator %d: pooling window must be positive", op.index);
                // Pooling sets no dilation, yet CheckWindow also tests those fields, so a fresh Op
                // must start with dilations of at least 1.
                return Clamp(op, o->fused_activation_function()) && CheckWindow(op);
            }
            case OpKind::FullyConnected: {
                const auto* o = src->builtin_options_as_FullyConnectedOptions();
                if (!NeedInputs(op, 2, 3) || !Activation(op, op.inputs[0]) ||
                    !Constant(op, op.inputs[1], kTfLiteFloat32, 2, "weights"))
                    return false;
                // Options may be absent for this operator; the defaults are then no activation and
                // a 2D result. A weights format other than 0 stores the values in another order
                // than the packing code reads.
                if (o && o->weights_format() != 0)
                    return Fail("operator %d: shuffled weights are not supported", op.index);
                op.keepDims = o && o->keep_num_dims();
                return Bias(op, in_.tensors[op.inputs[1]].dims[0]) &&
                       Clamp(op, o ? o->fused_activation_function() : ActivationFunctionType::NONE);
            }
            case OpKind::Reshape: {
                if (!NeedInputs(op, 1, 2) || !Activation(op, op.inputs[0])) return false;
                // A shape tensor takes precedence over the shape in the options. If the second
                // input is omitted with -1, the options are used.
                if (op.inputs.size() == 2 && op.inputs[1] >= 0) {
                    if (!Constant(op, op.inputs[1], kTfLiteInt32, 1, "shape")) return false;
                    const TfLiteTensor& s = in_.tensors[op.inputs[1]];
                    op.newShape.resize(s.dims[0]);
                    // Cannot overrun: ReadTensors made constBytes equal to dims[0] * 4, the size
                    // just reserved. Copying also avoids reading int32 values through a byte
                    // pointer.
                    std::memcpy(op.newShape.data(), s.constData, s.constBytes);
                } else if (const auto* o = src->builtin_options_as_ReshapeOptions(); o && o->new_shape()) {
                    op.newShape.assign(o->new_shape()->begin(), o->new_shape()->end());
                } else {
                    return Fail("operator %d: RESHAPE without a target shape", op.index);
                }
                if (std::count(op.newShape.begin(), op.newShape.end(), -1) > 1 ||
                    std::any_of(op.newShape.begin(), op.newShape.end(), [](int d) { return d < -1 || d == 0; }))
                    return Fail("operator %d: RESHAPE target %s is not valid", op.index, ShapeText(op.newShape).c_str());
                if (op.newShape.size() > XNN_MAX_TENSOR_DIMS)
                    return Fail("operator %d: RESHAPE rank too high", op.index);
                return true;
            }
            case OpKind::Softmax: {
                const auto* o = src->builtin_options_as_SoftmaxOptions();
                if (!NeedInputs(op, 1, 1) || !Activation(op, op.inputs[0])) return false;
                // The softmax kernels are called without a beta argument, so another value would
                // be silently ignored.
                if (o && o->beta() != 1.0f)
                    return Fail("operator %d: SOFTMAX with beta %g is not supported", op.index,
                                static_cast<double>(o->beta()));
                return true;
            }
            case OpKind::Add: {
                const auto* o = src->builtin_options_as_AddOptions();
                if (!NeedInputs(op, 2, 2) || !Activation(op, op.inputs[0]) || !Activation(op, op.inputs[1]))
                    return false;
                // At least one operand has to be computed at run time; the other may be a
                // constant, such as a per-channel offset.
                if (in_.tensors[op.inputs[0]].role == TensorRole::Constant &&
                    in_.tensors[op.inputs[1]].role == TensorRole::Constant)
                    return Fail("operator %d: ADD of two constants is not supported", op.index);
                return Clamp(op, o ? o->fused_activation_function() : ActivationFunctionType::NONE);
            }
            case OpKind::Mean: {
                const auto* o = src->builtin_options_as_ReducerOptions();
                if (!NeedInputs(op, 2, 2) || !Activation(op, op.inputs[0]) ||
                    !Constant(op, op.inputs[1], kTfLiteInt32, -1, "axes"))
                    return false;
                // The axes may come as a scalar or a list, hence a count taken from the byte size
                // and no rank requirement above.
                const TfLiteTensor& a = in_.tensors[op.inputs[1]];
                std::vector<int32_t> axes(a.constBytes / 4);
                std::memcpy(axes.data(), a.constData, a.constBytes);
                // Negative axes count from the end. Adding 4 is right only for a 4D input, which
                // InferShape insists on. For example [-2, -3] becomes [2, 1] and sorts to [1, 2],
                // height and width in NHWC.
                for (int32_t& axis : axes)
                    if (axis < 0) axis += 4;
                std::sort(axes.begin(), axes.end());
                // The comparison is exact, so repeated or additional axes are refused as well.
                if (axes != std::vector<int32_t>{1, 2})
                    return Fail("operator %d: MEAN is supported over the two spatial axes of a 4D tensor only", op.index);
                op.keepDims = o && o->keep_dims();
                return true;
            }
        }
        return false;
    }

    // WindowAxis divides by the stride and assumes a positive dilation, so zero or negative values
    // must be stopped here.
    bool CheckWindow(const Op& op) {
        if (op.strideH < 1 || op.strideW < 1 || op.dilationH < 1 || op.dilationW < 1)
            return Fail("operator %d: strides and dilations must be positive", op.index);
        return true;
    }

    TfLiteInterpreter& in_;
    // Indexed like in_.tensors; true once a graph input or an operator already read provides the
    // value.
    std::vector<bool> available_;
};

// Output shape of each operator from its input shapes.
bool InferShape(TfLiteInterpreter& in, const Op& op, std::vector<int>& out) {
    // A reference to the stored shape, so this must run in operator order, after the producer of
    // input 0 has had its own shape written back by Allocate.
    const std::vector<int>& x = in.tensors[op.inputs[0]].dims;
    auto fail = [&](const char* why) {
        in.Report("operator %d: input shape %s does not fit: %s", op.index, ShapeText(x).c_str(), why);
        return false;
    };
    switch (op.kind) {
        case OpKind::Conv:
        case OpKind::DepthwiseConv:
        case OpKind::MaxPool:
        case OpKind::AveragePool: {
            if (x.size() != 4) return fail("expected a 4D NHWC tensor");
            // Pooling keeps the channel count and takes its window from the options; the
            // convolutions replace these three values from the filter's shape.
            int kh = op.filterH, kw = op.filterW, channels = x[3];
            if (op.kind == OpKind::Conv || op.kind == OpKind::DepthwiseConv) {
                const std::vector<int>& f = in.tensors[op.inputs[1]].dims;
                kh = f[1];
                kw = f[2];
                if (op.kind == OpKind::Conv) {
                    if (f[3] != x[3]) return fail("filter input channels differ from the input's");
                    channels = f[0];
                } else {
                    // Each input channel yields the same number of outputs: a filter with 64
                    // channels on 32 inputs gives 2 per channel, while 48 on 32 is refused. The
                    // zero test protects the remainder.
                    if (x[3] == 0 || f[3] % x[3] != 0) return fail("filter channels are not a multiple of the input's");
                    channels = f[3];
                }
            }
            const bool pool = op.kind == OpKind::MaxPool || op.kind == OpKind::AveragePool;
            int oh, ow, p0, p1;
            // Only the output sizes matter here, so p0 and p1 are overwritten by the second call.
            // The execution code repeats the same calls to get the padding and must pass the same
            // arguments.
            if (!WindowAxis(x[1], kh, op.strideH, pool ? 1 : op.dilationH, op.samePadding, oh, p0, p1) ||
                !WindowAxis(x[2], kw, op.strideW, pool ? 1 : op.dilationW, op.samePadding, ow, p0, p1))
                return fail("window larger than the input");
            // The kernels index every window position: bound that work as well.
            if (NumElements({x[0], oh, ow, kh, kw}) > kMaxTensorElements) return fail("window too large");
            out = {x[0], oh, ow, channels};
            return true;
        }
        // With keepDims the layer works on the last dimension alone: [2, 5, 64] with weights [10,
        // 64] gives [2, 5, 10]. Otherwise the input is flattened into rows of the weights' input
        // size: [2, 7, 7, 64] has 6272 values, which with weights [10, 3136] gives [2, 10].
        case OpKind::FullyConnected: {
            const std::vector<int>& w = in.tensors[op.inputs[1]].dims;
            if (x.empty()) return fail("scalar input");
            const int64_t n = NumElements(x);
            if (op.keepDims) {
                if (x.back() != w[1]) return fail("last dimension differs from the weights' input size");
                out = x;
                out.back() = w[0];
            } else {
                if (n % w[1] != 0) return fail("size is not a multiple of the weights' input size");
                out = {static_cast<int>(n / w[1]), w[0]};
            }
            return true;
        }
        case OpKind::Reshape: {
            out = op.newShape;
            // Multiplies only the known dimensions, leaving out the -1. For input [1, 7, 7, 64]
            // and target [-1, 3136], known is 3136 and n is 3136, so the free dimension becomes 1.
            // ReadOperator allows at most one -1.
            std::vector<int> fixed;
            for (int d : out)
                if (d > 0) fixed.push_back(d);
            const int64_t known = NumElements(fixed);
            const int64_t n = NumElements(x);
            auto wild = std::find(out.begin(), out.end(), -1);
            if (wild != out.end()) {
                if (known == 0 || n % known != 0) return fail("cannot be reshaped to the target");
                *wild = static_cast<int>(n / known);
            } else if (known != n) {
                // Without a free dimension the counts must agree exactly, because the data is
                // carried over unchanged and a mismatch would read or write past an end.
                return fail("element count differs from the target's");
            }
            return true;
        }
        case OpKind::Softmax:
            if (x.empty()) return fail("scalar input");
            out = x;
            return true;
        case OpKind::Add: {
            const std::vector<int>& y = in.tensors[op.inputs[1]].dims;
            const size_t rank = std::max(x.size(), y.size());
            if (rank > XNN_MAX_TENSOR_DIMS) return fail("rank too high");
            // Broadcasting aligns shapes at their last dimension and treats missing leading ones
            // as 1. [1, 28, 28, 32] plus [32] compares 32 with 32, then 28, 28 and 1 with 1, and
            // gives [1, 28, 28, 32].
            out.assign(rank, 1);
            for (size_t i = 0; i < rank; ++i) {
                const int a = i < rank - x.size() ? 1 : x[i - (rank - x.size())];
                const int b = i < rank - y.size() ? 1 : y[i - (rank - y.size())];
                if (a != b && a != 1 && b != 1) return fail("shapes do not broadcast");
                // Once the check has passed, the two values are equal or one of them is 1, so the
                // larger one is the broadcast size.
                out[i] = std::max(a, b);
            }
            return true;
        }
        case OpKind::Mean:
            if (x.size() != 4) return fail("expected a 4D NHWC tensor");
            out = op.keepDims ? std::vector<int>{x[0], 1, 1, x[3]} : std::vector<int>{x[0], x[3]};
            return true;
    }
    return false;
}

#ifndef MW_TFLITE_PORTABLE
// Translates the operator table into an XNNPACK subgraph.
class XnnBuilder {
public:
    XnnBuilder(TfLiteInterpreter& interp, xnn_subgraph_t sg) : in_(interp), sg_(sg) {
        // The invalid id means that a tensor has not been defined in the subgraph yet; Value tests
        // for it.
        ids_.assign(in_.tensors.size(), XNN_INVALID_VALUE_ID);
    }

    bool Build() {
        // Graph inputs and outputs are defined first, as external values whose id equals the
        // tensor index. Were they left to Value, they would become internal values and the
        // caller's storage could not be attached to them.
        for (int t : in_.inputs)
            if (!Define(t, nullptr, static_cast<uint32_t>(t), XNN_VALUE_FLAG_EXTERNAL_INPUT)) return false;
        for (int t : in_.outputs)
            if (!Define(t, nullptr, static_cast<uint32_t>(t), XNN_VALUE_FLAG_EXTERNAL_OUTPUT)) return false;
        // Operators whose results nothing reads are left out: this XNNPACK clears
        // the shape of an unread value but still builds its producer.
        std::vector<bool> needed(in_.tensors.size(), false);
        // Walks backwards from the graph outputs. By the time an operator is visited, each later
        // reader has been seen, so one pass settles whether its result is needed. If A feeds B and
        // B feeds the output, B marks A's result; an operator C that also reads A but feeds
        // nothing is skipped.
        for (int t : in_.outputs) needed[t] = true;
        for (auto op = in_.ops.rbegin(); op != in_.ops.rend(); ++op)
            if (needed[op->output])
                for (int t : op->inputs)
                    if (t >= 0) needed[t] = true;
        for (const Op& op : in_.ops)
            if (needed[op.output] && !Node(op)) return false;
        return true;
    }

private:
    bool Check(xnn_status status, const Op* op, const char* what) {
        if (status == xnn_status_success) return true;
        if (op)
            in_.Report("operator %d: XNNPACK refused the %s (status %d)", op->index, what, static_cast<int>(status));
        else in_.Report("XNNPACK refused the %s (status %d)", what, static_cast<int>(status));
        return false;
    }

    // Every value is declared as fp32. That holds because the int32 operands, the RESHAPE target
    // and the MEAN axes, were already read into the operator table or checked, and are never
    // defined as values.
    bool DefineShape(const std::vector<int>& dims, const void* data, uint32_t external, uint32_t flags, uint32_t& id) {
        std::vector<size_t> shape(dims.begin(), dims.end());
        return Check(
            xnn_define_tensor_value(sg_, xnn_datatype_fp32, shape.size(), shape.data(), data, external, flags, &id),
            nullptr, "tensor");
    }

    bool Define(int t, const void* data, uint32_t external, uint32_t flags) {
        return DefineShape(in_.tensors[t].dims, data, external, flags, ids_[t]);
    }

    // The XNNPACK value of a tensor, defining constants and intermediates on first use.
    // `plain`: XNNPACK reads the constant as it is (not packed), past its end too.
    bool Value(int t, bool plain, uint32_t& id) {
        // An omitted bias arrives as -1, and the invalid id is how XNNPACK is told that there is
        // none.
        if (t < 0) {
            id = XNN_INVALID_VALUE_ID;
            return true;
        }
        if (ids_[t] == XNN_INVALID_VALUE_ID) {
            const TfLiteTensor& tensor = in_.tensors[t];
            const void* data = nullptr;
            if (tensor.role == TensorRole::Constant) {
                data = tensor.constData;
                if (plain) {
                    // The new vector is zero-filled, so the bytes after the copied values are
                    // defined. XNNPACK keeps the pointer, so the copy lives in the interpreter
                    // until ReleaseRuntime. Adding further vectors does not move this one's data,
                    // since moving a vector hands over its heap buffer.
                    std::vector<float>& copy = in_.paddedConstants.emplace_back(tensor.constBytes / 4 +
                                                                                XNN_EXTRA_BYTES / 4);
                    std::memcpy(copy.data(), tensor.constData, tensor.constBytes);
                    data = copy.data();
                }
            }
            if (!Define(t, data, XNN_INVALID_VALUE_ID, 0)) return false;
        }
        // A tensor read by several operators is defined once and gets the same id each time, which
        // is what links producer and consumers in the subgraph.
        id = ids_[t];
        return true;
    }

    // Adds one operator to the subgraph. The shapes used here are those Allocate has just
    // inferred, so the window and divisibility checks of InferShape already hold and are not
    // repeated.
    bool Node(const Op& op) {
        uint32_t x, y, w, b;
        if (!Value(op.inputs[0], op.kind == OpKind::Add, x)) return false;
        if (!Value(op.output, false, y)) return false;
        const std::vector<int>& xd = in_.tensors[op.inputs[0]].dims;
        int p[4] = {0, 0, 0, 0};  // top, bottom, left, right
        int kh = op.filterH, kw = op.filterW;
        if (op.kind == OpKind::Conv || op.kind == OpKind::DepthwiseConv) {
            const std::vector<int>& f = in_.tensors[op.inputs[1]].dims;
            kh = f[1];
            kw = f[2];
        }
        if (op.kind == OpKind::Conv || op.kind == OpKind::DepthwiseConv || op.kind == OpKind::MaxPool ||
            op.kind == OpKind::AveragePool) {
            const bool pool = op.kind == OpKind::MaxPool || op.kind == OpKind::AveragePool;
            int oh, ow;
            // The result is ignored because InferShape accepted the same window. Only the padding
            // is wanted; oh and ow just receive the sizes.
            WindowAxis(xd[1], kh, op.strideH, pool ? 1 : op.dilationH, op.samePadding, oh, p[0], p[1]);
            WindowAxis(xd[2], kw, op.strideW, pool ? 1 : op.dilationW, op.samePadding, ow, p[2], p[3]);
        }
        switch (op.kind) {
            case OpKind::Conv: {
                const std::vector<int>& f = in_.tensors[op.inputs[1]].dims;
                if (!Value(op.inputs[1], false, w) || !Value(op.inputs.size() > 2 ? op.inputs[2] : -1, false, b))
                    return false;
                // XNNPACK takes padding as top, right, bottom, left, while p holds top, bottom,
                // left, right; hence the order 0, 3, 1, 2. With p = {0, 1, 0, 1} it receives 0, 1,
                // 1, 0. The 1 before the channel counts is the number of groups.
                return Check(
                    xnn_define_convolution_2d(sg_, p[0], p[3], p[1], p[2], kh, kw, op.strideH, op.strideW, op.dilationH,
                                              op.dilationW, 1, f[3], f[0], op.outMin, op.outMax, x, w, b, y, 0),
                    &op, "convolution");
            }
            case OpKind::DepthwiseConv: {
                if (!Value(op.inputs[1], false, w) || !Value(op.inputs.size() > 2 ? op.inputs[2] : -1, false, b))
                    return false;
                // The depth multiplier comes before the input channels: a filter with 64 channels
                // on a 32-channel input passes 2 and 32.
                return Check(xnn_define_depthwise_convolution_2d(
                                 sg_, p[0], p[3], p[1], p[2], kh, kw, op.strideH, op.strideW, op.dilationH, op.dilationW,
                                 in_.tensors[op.inputs[1]].dims[3] / xd[3], xd[3], op.outMin, op.outMax, x, w, b, y, 0),
                             &op, "depthwise convolution");
            }
            case OpKind::MaxPool:
                return Check(xnn_define_max_pooling_2d(sg_, p[0], p[3], p[1], p[2], kh, kw, op.strideH, op.strideW, 1,
                                                       1, op.outMin, op.outMax, x, y, 0),
                             &op, "max pooling");
            case OpKind::AveragePool:
                return Check(xnn_define_average_pooling_2d(sg_, p[0], p[3], p[1], p[2], kh, kw, op.strideH, op.strideW,
                                                           op.outMin, op.outMax, x, y, 0),
                             &op, "average pooling");
            case OpKind::FullyConnected:
                if (!Value(op.inputs[1], false, w) || !Value(op.inputs.size() > 2 ? op.inputs[2] : -1, false, b))
                    return false;
                // The flag makes XNNPACK flatten the input to two dimensions, matching the shape
                // InferShape gives when keepDims is off.
                return Check(xnn_define_fully_connected(sg_, op.outMin, op.outMax, x, w, b, y,
                                                        op.keepDims ? 0 : XNN_FLAG_TENSORFLOW_RESHAPE_2D),
                             &op, "fully connected layer");
            case OpKind::Reshape: {
                // Uses the inferred output shape and not op.newShape, which may still contain a
                // -1.
                const std::vector<int>& yd = in_.tensors[op.output].dims;
                std::vector<size_t> shape(yd.begin(), yd.end());
                return Check(xnn_define_static_reshape(sg_, shape.size(), shape.data(), x, y, 0), &op, "reshape");
            }
            case OpKind::Softmax: return Check(xnn_define_softmax(sg_, x, y, 0), &op, "softmax");
            case OpKind::Add:
                if (!Value(op.inputs[1], true, w)) return false;
                return Check(xnn_define_add2(sg_, op.outMin, op.outMax, x, w, y, 0), &op, "add");
            case OpKind::Mean: {
                constexpr float inf = std::numeric_limits<float>::infinity();
                // MEAN has no fused activation, so the limits are infinite and nothing is clamped.
                if (op.keepDims)
                    return Check(xnn_define_global_average_pooling_2d(sg_, -inf, inf, x, y, 0), &op, "mean");
                // The pooling writes [N, 1, 1, C]; a reshape gives the [N, C] the model asks for.
                uint32_t pooled;
                if (!DefineShape({xd[0], 1, 1, xd[3]}, nullptr, XNN_INVALID_VALUE_ID, 0, pooled)) return false;
                const std::vector<int>& yd = in_.tensors[op.output].dims;
                std::vector<size_t> shape(yd.begin(), yd.end());
                return Check(xnn_define_global_average_pooling_2d(sg_, -inf, inf, x, pooled, 0), &op, "mean") &&
                       Check(xnn_define_static_reshape(sg_, shape.size(), shape.data(), pooled, y, 0), &op, "mean");
            }
        }
        return false;
    }

    TfLiteInterpreter& in_;
    xnn_subgraph_t sg_;
    std::vector<uint32_t> ids_;
};

// Returns the interpreter to its unallocated state; calling it again is harmless. The runtime goes
// first because it may still point into paddedConstants. Clearing the tensor flags makes Data()
// return null, so callers cannot fetch storage that is about to be replaced. The thread pool is
// kept for the next allocation.
void ReleaseRuntime(TfLiteInterpreter& in) {
    if (in.runtime) xnn_delete_runtime(in.runtime);
    in.runtime = nullptr;
    in.paddedConstants.clear();
    in.allocated = false;
    for (TfLiteTensor& t : in.tensors) t.allocated = false;
}
#endif

}  // namespace

bool BuildGraph(TfLiteInterpreter& interp) { return GraphBuilder(interp).Build(); }

#ifndef MW_TFLITE_PORTABLE

// Infers all shapes, builds a subgraph, turns it into a runtime and attaches storage for inputs
// and outputs. On each failure path in.allocated stays false, so Invoke refuses to run.
// Afterwards, Allocate can be called again, for instance with another input shape.
bool Allocate(TfLiteInterpreter& in) {
    // Repeated calls are cheap and keep the contents of the inputs. ResizeInputTensor clears the
    // flag when a shape really changes.
    if (in.allocated) return true;
    ReleaseRuntime(in);
    bool xnnReady = false;
    InitXnnpack(xnnReady);
    if (!xnnReady) {
        in.Report("XNNPACK could not be initialised on this processor");
        return false;
    }
    for (int t : in.inputs) {
        const std::vector<int>& d = in.tensors[t].dims;
        // The positive-value test comes before NumElements, which must not be given negative
        // dimensions. Shapes are checked here and not at load time because a model may leave them
        // open until the caller resizes the input.
        if (d.empty() || d.size() > XNN_MAX_TENSOR_DIMS ||
            std::any_of(d.begin(), d.end(), [](int v) { return v <= 0; }) || NumElements(d) > kMaxTensorElements) {
            in.Report("input tensor %d has shape %s; dimensions must be positive and the tensor at most %lld values", t,
                      ShapeText(d).c_str(), static_cast<long long>(kMaxTensorElements));
            return false;
        }
    }
    for (const Op& op : in.ops) {
        std::vector<int> out;
        if (!InferShape(in, op, out)) return false;
        if (NumElements(out) > kMaxTensorElements) {
            in.Report("operator %d: output %s is too large", op.index, ShapeText(out).c_str());
            return false;
        }
        // Replaces the shape from the file with the inferred one. The next operator in the list
        // may read it, so it has to be stored before the loop goes on.
        in.tensors[op.output].dims = std::move(out);
    }

    // Created once and reused by later allocations, since the interpreter's options do not change
    // after creation. Without a pool XNNPACK works on the calling thread.
    if (in.options.numThreads > 1 && in.threadpool == nullptr)
        in.threadpool = pthreadpool_create(static_cast<size_t>(in.options.numThreads));

    xnn_subgraph_t sg = nullptr;
    // Reserves one external id per tensor, which allows tensor indices to serve as the ids of
    // inputs and outputs.
    if (xnn_create_subgraph(static_cast<uint32_t>(in.tensors.size()), 0, &sg) != xnn_status_success) {
        in.Report("XNNPACK could not create a subgraph");
        return false;
    }
    bool ok = XnnBuilder(in, sg).Build();
    if (ok) {
        // Workers go back to the system after each run: a guess is one short burst per stroke.
        const xnn_status status = xnn_create_runtime_v2(sg, in.threadpool, XNN_FLAG_YIELD_WORKERS, &in.runtime);
        if (status != xnn_status_success) {
            in.Report("XNNPACK could not create the runtime (status %d)", static_cast<int>(status));
            in.runtime = nullptr;
            ok = false;
        }
    }
    // The runtime does not need the subgraph after creation, so it is deleted on success and
    // failure alike.
    xnn_delete_subgraph(sg);
    if (!ok) {
        ReleaseRuntime(in);
        return false;
    }

    std::vector<xnn_external_value> externals;
    // Only ids are collected at first; the data pointers are filled in below, once the storage
    // exists.
    for (int t : in.inputs) externals.push_back({static_cast<uint32_t>(t), nullptr});
    for (int t : in.outputs) externals.push_back({static_cast<uint32_t>(t), nullptr});
    for (xnn_external_value& ext : externals) {
        TfLiteTensor& t = in.tensors[ext.id];
        // The extra bytes are there because XNNPACK's kernels may read a little past the end of a
        // buffer. The zero fill also gives an input that is never written a defined value. The
        // storage must not be reassigned while the runtime exists, because it keeps this address.
        t.storage.assign(t.Bytes() + XNN_EXTRA_BYTES, 0);
        ext.data = t.storage.data();
    }
    const xnn_status status = xnn_setup_runtime(in.runtime, externals.size(), externals.data());
    if (status != xnn_status_success) {
        in.Report("XNNPACK could not set up the runtime (status %d)", static_cast<int>(status));
        ReleaseRuntime(in);
        return false;
    }
    // Set only after setup has succeeded, and only for inputs and outputs. Intermediate values
    // live inside the XNNPACK runtime, so Data() stays null for them.
    for (xnn_external_value& ext : externals) in.tensors[ext.id].allocated = true;
    in.allocated = true;
    return true;
}

// Reads the inputs from, and writes the outputs to, the storage attached in Allocate. The caller
// therefore fills the inputs before this call and reads the outputs after it, with no step in
// between.
bool Invoke(TfLiteInterpreter& in) {
    if (!in.allocated) {
        in.Report("Invoke called before the tensors were allocated");
        return false;
    }
    const xnn_status status = xnn_invoke_runtime(in.runtime);
    if (status != xnn_status_success) {
        in.Report("XNNPACK failed to run the model (status %d)", static_cast<int>(status));
        return false;
    }
    return true;
}

#else

namespace {

// Same contract as in the XNNPACK build, so the destructor and Allocate can call it in either one;
// there is just no runtime object to delete.
void ReleaseRuntime(TfLiteInterpreter& in) {
    in.paddedConstants.clear();
    in.allocated = false;
    for (TfLiteTensor& t : in.tensors) t.allocated = false;
}

// Hides where a tensor's values live: in the model for constants, in the tensor's own storage
// otherwise. An index of -1, an omitted bias, gives null.
const float* Floats(const TfLiteInterpreter& in, int t) {
    if (t < 0) return nullptr;
    const TfLiteTensor& tensor = in.tensors[t];
    return reinterpret_cast<const float*>(tensor.role == TensorRole::Constant ? tensor.constData : tensor.storage.data());
}

// Recomputes the geometry from the current shapes at each call, so nothing has to be updated after
// a resize.
portable::Window WindowOf(const TfLiteInterpreter& in, const Op& op) {
    const std::vector<int>& x = in.tensors[op.inputs[0]].dims;
    portable::Window win;
    win.kh = op.filterH;
    win.kw = op.filterW;
    const bool pool = op.kind == OpKind::MaxPool || op.kind == OpKind::AveragePool;
    if (!pool) {
        const std::vector<int>& f = in.tensors[op.inputs[1]].dims;
        win.kh = f[1];
        win.kw = f[2];
        win.dilationH = op.dilationH;
        win.dilationW = op.dilationW;
    }
    win.strideH = op.strideH;
    win.strideW = op.strideW;
    int after = 0;
    // For pooling, win.dilationH still has the initial value of Window, which must be 1 to
    // reproduce the output size from InferShape. The trailing padding is discarded in `after`; the
    // kernels get the leading padding and the output size.
    WindowAxis(x[1], win.kh, op.strideH, win.dilationH, op.samePadding, win.outH, win.padTop, after);
    WindowAxis(x[2], win.kw, op.strideW, win.dilationW, op.samePadding, win.outW, win.padLeft, after);
    return win;
}

// Prepends ones so that both ADD operands have the output's rank: [32] with rank 4 becomes [1, 1,
// 1, 32]. The rank must not be smaller than d.size(), or the subtraction wraps; InferShape
// guarantees this by taking the larger rank.
std::vector<int> PaddedShape(const std::vector<int>& d, size_t rank) {
    std::vector<int> out(rank - d.size(), 1);
    out.insert(out.end(), d.begin(), d.end());
    return out;
}

}  // namespace

// Leaves the same state as the XNNPACK version, but keeps a buffer for every non-constant tensor,
// since the kernels run one by one and pass results through them.
bool Allocate(TfLiteInterpreter& in) {
    if (in.allocated) return true;
    ReleaseRuntime(in);
    for (int t : in.inputs) {
        const std::vector<int>& d = in.tensors[t].dims;
        if (d.empty() || d.size() > XNN_MAX_TENSOR_DIMS ||
            std::any_of(d.begin(), d.end(), [](int v) { return v <= 0; }) || NumElements(d) > kMaxTensorElements) {
            in.Report("input tensor %d has shape %s; dimensions must be positive and the tensor at most %lld values", t,
                      ShapeText(d).c_str(), static_cast<long long>(kMaxTensorElements));
            return false;
        }
    }
    // Shapes are settled for the whole list before weights are packed or storage is sized, so a
    // misfit is reported before that work begins.
    for (const Op& op : in.ops) {
        std::vector<int> out;
        if (!InferShape(in, op, out)) return false;
        if (NumElements(out) > kMaxTensorElements) {
            in.Report("operator %d: output %s is too large", op.index, ShapeText(out).c_str());
            return false;
        }
        in.tensors[op.output].dims = std::move(out);
    }
    // One entry per operator: its weights in the order the kernels read them.
    in.paddedConstants.assign(in.ops.size(), {});
    for (size_t i = 0; i < in.ops.size(); ++i) {
        const Op& op = in.ops[i];
        // The other kinds keep an empty entry, so that the index of an operator is also the index
        // of its weights. Depthwise filters are read directly from the model.
        if (op.kind != OpKind::Conv && op.kind != OpKind::FullyConnected) continue;
        const std::vector<int>& f = in.tensors[op.inputs[1]].dims;
        const float* w = Floats(in, op.inputs[1]);
        in.paddedConstants[i] = op.kind == OpKind::Conv ? portable::PackConvFilter(w, f[0], f[1], f[2], f[3])
                                                        : portable::PackFullyConnected(w, f[0], f[1]);
    }
    // Intermediates are included because each operator writes its result into the output tensor's
    // own storage. The 16 zero bytes are slack after the last value and are not counted by
    // Bytes().
    for (TfLiteTensor& t : in.tensors)
        if (t.role != TensorRole::Constant) t.storage.assign(t.Bytes() + 16, 0);
    // Only graph inputs and outputs are flagged, so Data() gives callers no access to
    // intermediates although these have storage here.
    for (int t : in.inputs) in.tensors[t].allocated = true;
    for (int t : in.outputs) in.tensors[t].allocated = true;
    in.allocated = true;
    return true;
}

// Runs the operators in file order, which ReadOperators has checked to be a valid order. Shapes,
// storage and packed weights all come from Allocate, so nothing is validated again inside the
// loop.
bool Invoke(TfLiteInterpreter& in) {
    if (!in.allocated) {
        in.Report("Invoke called before the tensors were allocated");
        return false;
    }
    for (size_t i = 0; i < in.ops.size(); ++i) {
        const Op& op = in.ops[i];
        const std::vector<int>& x = in.tensors[op.inputs[0]].dims;
        const float* a = Floats(in, op.inputs[0]);
        float* y = reinterpret_cast<float*>(in.tensors[op.output].storage.data());
        const int64_t count = NumElements(in.tensors[op.output].dims);
        // Holds only for kinds with a third operand. Null means that no bias is added, whether the
        // operand is absent or -1.
        const float* bias = op.inputs.size() > 2 ? Floats(in, op.inputs[2]) : nullptr;
        switch (op.kind) {
            case OpKind::Conv:
                portable::Conv2D(a, x[0], x[1], x[2], x[3], in.paddedConstants[i].data(), bias,
                                 in.tensors[op.inputs[1]].dims[0], WindowOf(in, op), op.outMin, op.outMax, y);
                break;
            case OpKind::DepthwiseConv:
                portable::DepthwiseConv2D(a, x[0], x[1], x[2], x[3], Floats(in, op.inputs[1]), bias,
                                          in.tensors[op.inputs[1]].dims[3] / x[3], WindowOf(in, op), op.outMin,
                                          op.outMax, y);
                break;
            case OpKind::MaxPool:
                portable::MaxPool2D(a, x[0], x[1], x[2], x[3], WindowOf(in, op), op.outMin, op.outMax, y);
                break;
            case OpKind::AveragePool:
                portable::AveragePool2D(a, x[0], x[1], x[2], x[3], WindowOf(in, op), op.outMin, op.outMax, y);
                break;
            case OpKind::FullyConnected: {
                const std::vector<int>& w = in.tensors[op.inputs[1]].dims;
                // The number of rows is derived in the same way with and without keepDims. Input
                // [2, 5, 64] with w[1] = 64 gives 640 / 64 = 10 rows, which fill the [2, 5, n]
                // output in order.
                portable::FullyConnected(a, static_cast<int>(NumElements(x) / w[1]), w[1], in.paddedConstants[i].data(),
                                         bias, w[0], op.outMin, op.outMax, y);
                break;
            }
            // Only the shape changes, not the order of the values, so a plain copy is enough.
            // Source and target are different tensors, so they do not overlap.
            case OpKind::Reshape: std::memcpy(y, a, static_cast<size_t>(count) * sizeof(float)); break;
            // Normalises along the last dimension: an output of [2, 10] has 20 values and is
            // handled as 2 rows of 10.
            case OpKind::Softmax: portable::Softmax(a, count / x.back(), x.back(), y); break;
            case OpKind::Add: {
                const std::vector<int>& out = in.tensors[op.output].dims;
                portable::Add(a, PaddedShape(x, out.size()), Floats(in, op.inputs[1]),
                              PaddedShape(in.tensors[op.inputs[1]].dims, out.size()), out, op.outMin, op.outMax, y);
                break;
            }
            case OpKind::Mean: portable::Mean(a, x[0], x[1], x[2], x[3], y); break;
        }
    }
    return true;
}

#endif

}  // namespace mwtflite

// For a non-constant tensor this follows the current dims. After a resize it gives the new input
// size at once, while output sizes change only when Allocate infers them again.
size_t TfLiteTensor::Bytes() const {
    if (role == mwtflite::TensorRole::Constant) return constBytes;
    return static_cast<size_t>(mwtflite::NumElements(dims)) * mwtflite::ElementSize(type);
}

// Null until Allocate succeeds and again after a resize, so a pointer fetched earlier should be
// fetched anew. Constants are available at all times but belong to the model and must not be
// written, despite the non-const result.
void* TfLiteTensor::Data() const {
    if (role == mwtflite::TensorRole::Constant) return const_cast<uint8_t*>(constData);
    if (!allocated) return nullptr;
    return const_cast<uint8_t*>(storage.data());
}

// The runtime is released before the thread pool because it was created with that pool and uses
// it.
TfLiteInterpreter::~TfLiteInterpreter() {
    mwtflite::ReleaseRuntime(*this);
#ifndef MW_TFLITE_PORTABLE
    if (threadpool) pthreadpool_destroy(threadpool);
#endif
}

// The reporter receives the unexpanded format and a va_list, without prefix or newline. It must
// use the list before returning, because va_end follows straight after.
void TfLiteInterpreter::Report(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    if (options.reporter) {
        options.reporter(options.reporterData, format, args);
    } else {
        std::fputs("tflite: ", stderr);
        std::vfprintf(stderr, format, args);
        std::fputc('\n', stderr);
    }
    va_end(args);
}
