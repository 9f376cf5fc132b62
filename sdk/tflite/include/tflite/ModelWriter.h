// Builds .tflite model bytes in C++, for tests and benchmarks of the runtime.
// The Python exporter in tools/tflite/ is what makes the game's models.
#pragma once

#include "model_subset_generated.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace mwtflite {

class ModelWriter {
public:
    using OptionsFn = std::function<flatbuffers::Offset<void>(flatbuffers::FlatBufferBuilder&)>;

    // A tensor computed at run time.
    int Tensor(std::vector<int> shape, TensorType type = TensorType::FLOAT32, std::string name = "") {
        tensors_.push_back({std::move(shape), type, 0, std::move(name)});
        return static_cast<int>(tensors_.size()) - 1;
    }

    template <typename T>
    int Constant(std::vector<int> shape, const std::vector<T>& values, TensorType type = TensorType::FLOAT32) {
        std::vector<uint8_t> bytes(values.size() * sizeof(T));
        std::memcpy(bytes.data(), values.data(), bytes.size());
        buffers_.push_back(std::move(bytes));
        tensors_.push_back(
            {std::move(shape), type, static_cast<uint32_t>(buffers_.size()), ""});  // buffer 0 is the empty one
        return static_cast<int>(tensors_.size()) - 1;
    }

    // An operator; `code` may be any builtin code, `custom` names a custom operator.
    void Op(BuiltinOperator code, std::vector<int> inputs, std::vector<int> outputs,
            BuiltinOptions optionsType = BuiltinOptions::NONE, OptionsFn options = {}, std::string custom = "") {
        ops_.push_back({code, std::move(inputs), std::move(outputs), optionsType, std::move(options), std::move(custom)});
    }

    void Conv(int in, int out, int kernelH, int kernelW, const std::vector<float>& weights,
              const std::vector<float>& bias, int stride, Padding padding, ActivationFunctionType act) {
        const int outC = static_cast<int>(bias.size());
        const int inC = static_cast<int>(weights.size()) / (outC * kernelH * kernelW);
        const int w = Constant({outC, kernelH, kernelW, inC}, weights);
        const int b = Constant({outC}, bias);
        Op(BuiltinOperator::CONV_2D, {in, w, b}, {out}, BuiltinOptions::Conv2DOptions,
           [=](flatbuffers::FlatBufferBuilder& fbb) {
               return CreateConv2DOptions(fbb, padding, stride, stride, act).Union();
           });
    }

    void MaxPool(int in, int out, int size) {
        Op(BuiltinOperator::MAX_POOL_2D, {in}, {out}, BuiltinOptions::Pool2DOptions,
           [=](flatbuffers::FlatBufferBuilder& fbb) {
               return CreatePool2DOptions(fbb, Padding::VALID, size, size, size, size).Union();
           });
    }

    void Flatten(int in, int out, int features) {
        const int shape = Constant<int32_t>({2}, {-1, features}, TensorType::INT32);
        Op(BuiltinOperator::RESHAPE, {in, shape}, {out});
    }

    void Dense(int in, int out, const std::vector<float>& weights, const std::vector<float>& bias,
               ActivationFunctionType act) {
        const int units = static_cast<int>(bias.size());
        const int w = Constant({units, static_cast<int>(weights.size()) / units}, weights);
        const int b = Constant({units}, bias);
        Op(BuiltinOperator::FULLY_CONNECTED, {in, w, b}, {out}, BuiltinOptions::FullyConnectedOptions,
           [=](flatbuffers::FlatBufferBuilder& fbb) { return CreateFullyConnectedOptions(fbb, act).Union(); });
    }

    void Softmax(int in, int out, float beta = 1.0f) {
        Op(BuiltinOperator::SOFTMAX, {in}, {out}, BuiltinOptions::SoftmaxOptions,
           [=](flatbuffers::FlatBufferBuilder& fbb) { return CreateSoftmaxOptions(fbb, beta).Union(); });
    }

    std::vector<uint8_t> Finish(std::vector<int> inputs, std::vector<int> outputs, uint32_t version = 3) {
        flatbuffers::FlatBufferBuilder fbb(1 << 16);
        std::vector<flatbuffers::Offset<Buffer>> buffers{CreateBuffer(fbb)};
        for (const auto& data : buffers_) buffers.push_back(CreateBufferDirect(fbb, &data));
        std::vector<flatbuffers::Offset<mwtflite::Tensor>> tensors;
        for (const auto& t : tensors_)
            tensors.push_back(
                CreateTensorDirect(fbb, &t.shape, t.type, t.buffer, t.name.empty() ? nullptr : t.name.c_str()));
        std::vector<BuiltinOperator> codes;
        std::vector<std::string> customs;
        std::vector<flatbuffers::Offset<Operator>> ops;
        for (const auto& op : ops_) {
            uint32_t index = 0;
            while (index < codes.size() && !(codes[index] == op.code && customs[index] == op.custom)) ++index;
            if (index == codes.size()) {
                codes.push_back(op.code);
                customs.push_back(op.custom);
            }
            const auto options = op.options ? op.options(fbb) : flatbuffers::Offset<void>();
            ops.push_back(CreateOperatorDirect(fbb, index, &op.inputs, &op.outputs, op.optionsType, options));
        }
        std::vector<flatbuffers::Offset<OperatorCode>> opcodes;
        for (size_t i = 0; i < codes.size(); ++i) {
            const int32_t code = static_cast<int32_t>(codes[i]);
            opcodes.push_back(CreateOperatorCodeDirect(fbb, static_cast<int8_t>(code < 127 ? code : 127),
                                                       customs[i].empty() ? nullptr : customs[i].c_str(), 1, codes[i]));
        }
        auto graph = CreateSubGraphDirect(fbb, &tensors, &inputs, &outputs, &ops, "main");
        std::vector<flatbuffers::Offset<SubGraph>> graphs{graph};
        auto model = CreateModelDirect(fbb, version, &opcodes, &graphs, "written by ModelWriter", &buffers);
        FinishModelBuffer(fbb, model);
        return {fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize()};
    }

private:
    struct TensorSpec {
        std::vector<int> shape;
        TensorType type;
        uint32_t buffer;
        std::string name;
    };
    struct OpSpec {
        BuiltinOperator code;
        std::vector<int> inputs, outputs;
        BuiltinOptions optionsType;
        OptionsFn options;
        std::string custom;
    };
    std::vector<TensorSpec> tensors_;
    std::vector<std::vector<uint8_t>> buffers_;
    std::vector<OpSpec> ops_;
};

}  // namespace mwtflite
