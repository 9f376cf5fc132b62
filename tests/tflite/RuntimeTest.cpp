// The TFL_ runtime on the committed test models and on models written here.
#include "TfliteSupport.h"
#include "tflite/ModelWriter.h"

#include <gtest/gtest.h>

#include <random>

using namespace tflite_test;
using mwtflite::ActivationFunctionType;
using mwtflite::BuiltinOperator;
using mwtflite::BuiltinOptions;
using mwtflite::ModelWriter;
using mwtflite::Padding;
using mwtflite::TensorType;

namespace {

// The largest absolute difference allowed between a computed value and its stored reference. Small
// rounding differences, such as those from a different thread count, may pass.
constexpr float kTolerance = 1e-4f;

// One run of the parameterised test. The model and the data files are named apart because two rows
// can share a model and differ in input shape, so they need different reference data.
struct ReferenceCase {
    const char* model;
    const char* cases;  // <cases>.in.f32 / <cases>.out.f32
    // The shape given to input 0 before allocation. It sets how many floats one case in the data
    // file takes.
    std::vector<int> shape;
    // Zero leaves the thread count unset in Load, so the runtime's own default applies.
    int threads;
};

// An empty fixture that only carries the parameter. The rows come from the instantiation below the
// test body.
class ReferenceTest : public ::testing::TestWithParam<ReferenceCase> {};

// The game's call order: model from bytes, interpreter without options (or
// with threads), resize input 0, allocate, copy in, invoke, copy out.
TEST_P(ReferenceTest, MatchesNumpyReference) {
    const ReferenceCase& c = GetParam();
    auto l = Load(ReadBytes(DataPath(c.model)), c.threads);
    ASSERT_TRUE(l->model);
    ASSERT_TRUE(l->interpreter) << l->messages.text;
    // The resize comes before the allocation because a new shape leaves the tensors without memory
    // until the next allocation.
    ASSERT_EQ(TFL_InterpreterResizeInputTensor(l->interpreter.get(), 0, c.shape.data(), int32_t(c.shape.size())),
              kTfLiteOk);
    ASSERT_EQ(TFL_InterpreterAllocateTensors(l->interpreter.get()), kTfLiteOk) << l->messages.text;

    // The file holds the inputs of several cases back to back. The output file holds the matching
    // results in the same order.
    const std::vector<float> inputs = ReadFloats(DataPath(std::string(c.cases) + ".in.f32"));
    const std::vector<float> expected = ReadFloats(DataPath(std::string(c.cases) + ".out.f32"));
    // Byte size divided by four gives floats. A {1, 64, 64, 1} input has 16384 bytes, hence 4096
    // floats per case. The size is read after allocation, so it reflects the resized shape.
    const size_t inSize = TFL_TensorByteSize(TFL_InterpreterGetInputTensor(l->interpreter.get(), 0)) / 4;
    const size_t outSize = TFL_TensorByteSize(TFL_InterpreterGetOutputTensor(l->interpreter.get(), 0)) / 4;
    // Also keeps the modulo and the division that follow from dividing by zero.
    ASSERT_GT(inSize, 0u);
    ASSERT_EQ(inputs.size() % inSize, 0u);
    const size_t cases = inputs.size() / inSize;
    // Ties the two files together, so that indexing `expected` by case in the loop stays in range.
    ASSERT_EQ(expected.size(), cases * outSize);
    for (size_t k = 0; k < cases; ++k) {
        std::vector<float> out = RunOnce(l->interpreter.get(), &inputs[k * inSize], inSize);
        // RunOnce reports a failure as an empty vector, and MaxAbsDiff of an empty vector is 0.
        // Without this check a failed run would pass the comparison.
        ASSERT_EQ(out.size(), outSize) << l->messages.text;
        EXPECT_LT(MaxAbsDiff(out, &expected[k * outSize]), kTolerance) << c.cases << " case " << k;
    }
    // A run that gives the right numbers but reports anything on the way still fails here.
    EXPECT_EQ(l->messages.text, "");
}

// The first two rows differ only in thread count and share their reference data, so threading must
// not move a result beyond the tolerance.
INSTANTIATE_TEST_SUITE_P(Models, ReferenceTest,
                         ::testing::Values(ReferenceCase{"test_model.tflite", "test_model", {1, 64, 64, 1}, 0},
                                           ReferenceCase{"test_model.tflite", "test_model", {1, 64, 64, 1}, 4},
                                           ReferenceCase{"ops_model.tflite", "ops_model", {1, 23, 19, 3}, 0},
                                           // A new spatial size rebuilds every shape below the input.
                                           ReferenceCase{"ops_model.tflite", "ops_model.resized", {1, 31, 40, 3}, 0}),
                         [](const ::testing::TestParamInfo<ReferenceCase>& info) {
                             // The thread suffix keeps the two test_model rows apart, since
                             // GoogleTest needs unique names within a suite.
                             std::string name = std::string(info.param.cases) + "_threads" +
                                                std::to_string(info.param.threads);
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "ops_model.resized" with 0 threads becomes
                             // "ops_model_resized_threads0".
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// Takes one interpreter through several shapes in turn: the model's own, a larger batch, one that
// fails, and back. State left over from an earlier shape would show up in a later step.
TEST(RuntimeTest, ResizeRebuildsAndBackAgain) {
    auto l = Load(ReadBytes(DataPath("test_model.tflite")));
    ASSERT_TRUE(l->interpreter);
    TfLiteInterpreter* interp = l->interpreter.get();
    const std::vector<float> inputs = ReadFloats(DataPath("test_model.in.f32"));
    const std::vector<float> expected = ReadFloats(DataPath("test_model.out.f32"));
    // Allocates at the model's own shape first, so that the resize below has a live allocation to
    // invalidate.
    ASSERT_EQ(TFL_InterpreterAllocateTensors(interp), kTfLiteOk);

    // Batch of two: each row equals its single-input reference.
    const int batch2[] = {2, 64, 64, 1};
    ASSERT_EQ(TFL_InterpreterResizeInputTensor(interp, 0, batch2, 4), kTfLiteOk);
    EXPECT_EQ(TFL_TensorData(TFL_InterpreterGetInputTensor(interp, 0)), nullptr);  // stale until allocated
    // Running is an error between a resize and the next allocation. The earlier allocation is not
    // used in its place.
    EXPECT_EQ(TFL_InterpreterInvoke(interp), kTfLiteError);
    ASSERT_EQ(TFL_InterpreterAllocateTensors(interp), kTfLiteOk) << l->messages.text;
    const TfLiteTensor* out = TFL_InterpreterGetOutputTensor(interp, 0);
    // The batch size has to reach the output as well: {2, 10} instead of {1, 10}.
    ASSERT_EQ(TFL_TensorNumDims(out), 2);
    EXPECT_EQ(TFL_TensorDim(out, 0), 2);
    EXPECT_EQ(TFL_TensorDim(out, 1), 10);
    // The first two inputs lie next to each other in the file, so 8192 floats from its start form
    // the batch. The 20 results line up with the first 20 reference values in the same way.
    std::vector<float> two = RunOnce(interp, inputs.data(), 2 * 4096);
    ASSERT_EQ(two.size(), 20u);
    EXPECT_LT(MaxAbsDiff(two, expected.data()), kTolerance);

    // A size the model's flatten cannot take fails at allocation, and leaves nothing runnable.
    const int tooSmall[] = {1, 10, 10, 1};
    // The resize itself succeeds, because the conflict only appears when the shapes further down
    // the graph are worked out.
    ASSERT_EQ(TFL_InterpreterResizeInputTensor(interp, 0, tooSmall, 4), kTfLiteOk);
    EXPECT_EQ(TFL_InterpreterAllocateTensors(interp), kTfLiteError);
    // The report must name the operator that could not take the shape, not just say that
    // allocation failed.
    EXPECT_NE(l->messages.text.find("operator 4"), std::string::npos) << l->messages.text;
    EXPECT_EQ(TFL_InterpreterInvoke(interp), kTfLiteError);

    // Back to the model's own shape: runs again.
    const int single[] = {1, 64, 64, 1};
    // A failed allocation must not spoil the interpreter for good: a resize to a fitting shape and
    // a new allocation bring it back.
    ASSERT_EQ(TFL_InterpreterResizeInputTensor(interp, 0, single, 4), kTfLiteOk);
    ASSERT_EQ(TFL_InterpreterAllocateTensors(interp), kTfLiteOk);
    // Uses the third case: the input starts at float 2 * 4096 = 8192 and its ten results start at
    // 2 * 10 = 20. It differs from the two cases run before, so stale output would not match.
    std::vector<float> one = RunOnce(interp, &inputs[2 * 4096], 4096);
    ASSERT_EQ(one.size(), 10u);
    EXPECT_LT(MaxAbsDiff(one, &expected[20]), kTolerance);
}

// Checks what can be asked of tensors at each stage, and which calls must return an error status
// instead of acting. The order matters: the first part needs an interpreter that has not been
// allocated yet.
TEST(RuntimeTest, TensorFactsAndCopyErrors) {
    auto l = Load(ReadBytes(DataPath("test_model.tflite")));
    ASSERT_TRUE(l->interpreter);
    TfLiteInterpreter* interp = l->interpreter.get();
    EXPECT_EQ(TFL_InterpreterGetInputTensorCount(interp), 1);
    EXPECT_EQ(TFL_InterpreterGetOutputTensorCount(interp), 1);
    // An index outside the range gives null, whether it is one past the end or negative.
    EXPECT_EQ(TFL_InterpreterGetInputTensor(interp, 1), nullptr);
    EXPECT_EQ(TFL_InterpreterGetInputTensor(interp, -1), nullptr);
    EXPECT_EQ(TFL_InterpreterGetOutputTensor(interp, 1), nullptr);

    TfLiteTensor* in = TFL_InterpreterGetInputTensor(interp, 0);
    const TfLiteTensor* out = TFL_InterpreterGetOutputTensor(interp, 0);
    EXPECT_EQ(TFL_TensorType(in), kTfLiteFloat32);
    EXPECT_STREQ(TFL_TensorName(in), "input");
    EXPECT_STREQ(TFL_TensorName(out), "output");
    ASSERT_EQ(TFL_TensorNumDims(in), 4);
    EXPECT_EQ(TFL_TensorDim(in, 1), 64);
    // Valid dimension indexes of this tensor are 0 to 3. Index 4 yields 0 instead of reading past
    // the shape.
    EXPECT_EQ(TFL_TensorDim(in, 4), 0);
    // Shapes and byte sizes are already known from the model here, although no memory stands
    // behind the tensors.
    EXPECT_EQ(TFL_TensorByteSize(in), 64u * 64u * 4u);
    EXPECT_EQ(TFL_TensorByteSize(out), 40u);

    std::vector<float> image(4096, -1.0f), scores(10);
    // Nothing to copy into or out of before allocation.
    EXPECT_EQ(TFL_TensorData(in), nullptr);
    // The size is exactly right, so the missing allocation is the only reason left for the error.
    EXPECT_EQ(TFL_TensorCopyFromBuffer(in, image.data(), 16384), kTfLiteError);
    EXPECT_EQ(TFL_InterpreterInvoke(interp), kTfLiteError);
    ASSERT_EQ(TFL_InterpreterAllocateTensors(interp), kTfLiteOk);
    // `in` was fetched before the allocation and is still the valid handle afterwards. Only its
    // data pointer changed from null.
    EXPECT_NE(TFL_TensorData(in), nullptr);

    // A byte count offered to a copy call and the status it must return.
    struct SizeCase {
        size_t bytes;
        TfLiteStatus status;
    };
    // The size has to match exactly. 16383 is one byte short, 16388 is one float too many, and an
    // empty copy is an error too, not a no-op.
    for (SizeCase s : {SizeCase{16384, kTfLiteOk}, {16383, kTfLiteError}, {16388, kTfLiteError}, {0, kTfLiteError}})
        EXPECT_EQ(TFL_TensorCopyFromBuffer(in, image.data(), s.bytes), s.status) << s.bytes;
    // The refused copies above must leave the interpreter ready to run.
    ASSERT_EQ(TFL_InterpreterInvoke(interp), kTfLiteOk);
    // The output has ten floats, so 40 bytes fit while one float less or more is refused.
    for (SizeCase s : {SizeCase{40, kTfLiteOk}, {36, kTfLiteError}, {44, kTfLiteError}})
        EXPECT_EQ(TFL_TensorCopyToBuffer(out, scores.data(), s.bytes), s.status) << s.bytes;
    // Output tensors are not written through CopyFromBuffer.
    EXPECT_EQ(TFL_TensorCopyFromBuffer(const_cast<TfLiteTensor*>(out), scores.data(), 40), kTfLiteError);

    // Used twice below: once with a valid input index, where the negative dimension is the fault,
    // and once with an index the model does not have.
    const int negative[] = {1, -64, 64, 1};
    EXPECT_EQ(TFL_InterpreterResizeInputTensor(interp, 0, negative, 4), kTfLiteError);
    EXPECT_EQ(TFL_InterpreterResizeInputTensor(interp, 3, negative, 4), kTfLiteError);
    // A resize to the current shape keeps the allocation.
    const int same[] = {1, 64, 64, 1};
    // No allocation follows this call, so the Invoke after it succeeds only if the existing one
    // was kept.
    EXPECT_EQ(TFL_InterpreterResizeInputTensor(interp, 0, same, 4), kTfLiteOk);
    EXPECT_EQ(TFL_InterpreterInvoke(interp), kTfLiteOk);
    const int batch3[] = {3, 64, 64, 1};
    ASSERT_EQ(TFL_InterpreterResizeInputTensor(interp, 0, batch3, 4), kTfLiteOk);
    // The byte size follows the requested shape at once, before any allocation: 3 * 16384 = 49152.
    EXPECT_EQ(TFL_TensorByteSize(in), 3u * 16384u);
}

// Checks that an interpreter keeps what it needs of the model after the caller deletes the model
// handle. The byte buffer itself stays alive for the whole test.
TEST(RuntimeTest, InterpreterOutlivesModelHandle) {
    std::vector<uint8_t> bytes = ReadBytes(DataPath("test_model.tflite"));
    TfLiteModel* model = TFL_NewModel(bytes.data(), bytes.size());
    ASSERT_NE(model, nullptr);
    InterpreterPtr interp(TFL_NewInterpreter(model, nullptr));
    // Deleted before the interpreter has allocated or run, so both steps happen without the
    // handle.
    TFL_DeleteModel(model);
    ASSERT_TRUE(interp);
    ASSERT_EQ(TFL_InterpreterAllocateTensors(interp.get()), kTfLiteOk);
    const std::vector<float> inputs = ReadFloats(DataPath("test_model.in.f32"));
    const std::vector<float> expected = ReadFloats(DataPath("test_model.out.f32"));
    // The second case of the reference files: input from float 4096, results from float 10.
    std::vector<float> out = RunOnce(interp.get(), &inputs[4096], 4096);
    ASSERT_EQ(out.size(), 10u);
    EXPECT_LT(MaxAbsDiff(out, &expected[10]), kTolerance);

    // Same model from a file, and from bytes that are not 16-byte aligned.
    ModelPtr fromFile(TFL_NewModelFromFile(DataPath("test_model.tflite").c_str()));
    EXPECT_TRUE(fromFile);
    // A path that cannot be opened gives null, like damaged bytes do.
    EXPECT_EQ(TFL_NewModelFromFile(DataPath("missing.tflite").c_str()), nullptr);
    // One spare byte at the front lets the copy start one past the vector's own aligned address.
    std::vector<uint8_t> shifted(bytes.size() + 1);
    std::memcpy(shifted.data() + 1, bytes.data(), bytes.size());
    ModelPtr unaligned(TFL_NewModel(shifted.data() + 1, bytes.size()));
    ASSERT_TRUE(unaligned);
    // Loading alone would not show an alignment problem in the weights, so the shifted copy is
    // also run and compared with the same reference.
    InterpreterPtr second(TFL_NewInterpreter(unaligned.get(), nullptr));
    ASSERT_TRUE(second);
    ASSERT_EQ(TFL_InterpreterAllocateTensors(second.get()), kTfLiteOk);
    out = RunOnce(second.get(), &inputs[4096], 4096);
    ASSERT_EQ(out.size(), 10u);
    EXPECT_LT(MaxAbsDiff(out, &expected[10]), kTolerance);
}

// Each case breaks the file in one way, and creating the model must already fail. Damage that only
// shows in the graph's content is covered by the tests further down.
TEST(RuntimeTest, DamagedFilesAreRefused) {
    const std::vector<uint8_t> good = ReadBytes(DataPath("ops_model.tflite"));
    // The cuts and overwrites below index into this vector, so an absent or tiny file has to stop
    // the test here.
    ASSERT_GT(good.size(), 1000u);
    struct Damage {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> cases;
    cases.push_back({"empty", {}});
    // Just enough for the root offset, which takes the first four bytes of a FlatBuffer, and
    // nothing after it.
    cases.push_back({"four bytes", {good.begin(), good.begin() + 4}});
    cases.push_back({"first half", {good.begin(), good.begin() + good.size() / 2}});
    cases.push_back({"last byte cut", {good.begin(), good.end() - 1}});
    cases.push_back({"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}});
    Damage identifier{"wrong identifier", good};
    // The four-character file identifier follows the root offset, at bytes 4 to 7. Changing one
    // character is enough for a refusal.
    identifier.bytes[4] = 'X';
    cases.push_back(identifier);
    Damage root{"root offset past the end", good};
    // The root offset is stored little-endian, so these two bytes set its low half to 0xFFF0.
    root.bytes[0] = 0xF0;
    root.bytes[1] = 0xFF;
    cases.push_back(root);
    // Keeps the original length, so the refusal has to come from the content and not from the
    // size.
    Damage zeros{"zeroed", std::vector<uint8_t>(good.size(), 0)};
    cases.push_back(zeros);
    // A well-formed one-operator model whose only oddity is the version number passed to Finish.
    ModelWriter v2;
    int x = v2.Tensor({1, 4}), y = v2.Tensor({1, 4});
    v2.Softmax(x, y);
    cases.push_back({"schema version 2", v2.Finish({x}, {y}, 2)});

    for (Damage& d : cases) {
        TfLiteModel* model = TFL_NewModel(d.bytes.data(), d.bytes.size());
        EXPECT_EQ(model, nullptr) << d.what;
        // When the expectation holds the pointer is null, so this also passes null to the delete
        // call.
        TFL_DeleteModel(model);
    }
    EXPECT_EQ(TFL_NewInterpreter(nullptr, nullptr), nullptr);
}

// Random byte damage never crashes: each file is refused somewhere or runs.
TEST(RuntimeTest, RandomDamageNeverCrashes) {
    const std::vector<uint8_t> good = ReadBytes(DataPath("ops_model.tflite"));
    // A fixed seed makes the damage repeat from run to run, so a failing trial can be reproduced.
    std::mt19937 rng(7);
    std::vector<float> input(23 * 19 * 3, 0.5f);
    // The two counts need not add up to 400: a trial that allocates but then fails to copy or
    // invoke is in neither.
    int refused = 0, ran = 0;
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<uint8_t> bytes = good;
        // Cycles through one to four changed bytes: trial 0 changes 1, trial 3 changes 4, trial 4
        // changes 1 again.
        const int flips = 1 + trial % 4;
        // The new value is random, so now and then it equals the old one, or two changes hit the
        // same byte.
        for (int f = 0; f < flips; ++f) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
        auto l = Load(bytes);
        // Load leaves the interpreter null when the model is refused as well, so this one test
        // covers refusal at loading, at creation and at allocation.
        if (!l->interpreter || TFL_InterpreterAllocateTensors(l->interpreter.get()) != kTfLiteOk) {
            ++refused;
            continue;
        }
        TfLiteTensor* in = TFL_InterpreterGetInputTensor(l->interpreter.get(), 0);
        // The size is taken from the tensor because the damage may have changed the input shape. A
        // fixed buffer could then be too small.
        std::vector<float> data(TFL_TensorByteSize(in) / 4, 0.5f);
        if (TFL_TensorCopyFromBuffer(in, data.data(), data.size() * 4) == kTfLiteOk &&
            TFL_InterpreterInvoke(l->interpreter.get()) == kTfLiteOk)
            ++ran;
    }
    // Most single-byte changes land in weights, which still run; the rest must be refused.
    EXPECT_GT(ran, 0);
    // Together with the check above, this shows that the trials reached both outcomes and did not
    // all stop at the first step.
    EXPECT_GT(refused, 0);
}

// Models that hold what the runtime does not run are refused at creation with a reason.
TEST(RuntimeTest, UnsupportedContentIsRefused) {
    // `message` is a fragment that must occur in the report, so the rest of the wording may change
    // freely.
    struct Refusal {
        const char* what;
        // A function and not the bytes, so each model is built only when the loop reaches its row.
        std::function<std::vector<uint8_t>()> make;
        const char* message;
    };
    // Builds a model with a single operator from {1, 8} to {1, 8}. Rows that only vary the
    // operator or its options share it, and the defaults leave the options out.
    auto unary = [](BuiltinOperator code, BuiltinOptions type = BuiltinOptions::NONE,
                    ModelWriter::OptionsFn options = {}, std::string custom = "") {
        ModelWriter w;
        int x = w.Tensor({1, 8}), y = w.Tensor({1, 8});
        w.Op(code, {x}, {y}, type, std::move(options), std::move(custom));
        return w.Finish({x}, {y});
    };
    const std::vector<Refusal> cases = {
        {"operator without a kernel", [&] { return unary(BuiltinOperator::LOGISTIC); }, "LOGISTIC (14)"},
        {"unknown operator code", [&] { return unary(static_cast<BuiltinOperator>(150)); }, "builtin operator 150"},
        {"custom operator", [&] { return unary(BuiltinOperator::CUSTOM, BuiltinOptions::NONE, {}, "MyOp"); },
         "custom operator 'MyOp'"},
        {"softmax beta",
         [&] {
             // The graph is an ordinary softmax apart from its beta of 2, so the option value
             // alone must cause the refusal.
             return unary(
                 BuiltinOperator::SOFTMAX, BuiltinOptions::SoftmaxOptions,
                 [](flatbuffers::FlatBufferBuilder& b) { return mwtflite::CreateSoftmaxOptions(b, 2.0f).Union(); });
         },
         "beta 2"},
        {"int8 input",
         [] {
             ModelWriter w;
             int x = w.Tensor({1, 8}, TensorType::INT8), y = w.Tensor({1, 8});
             w.Softmax(x, y);
             return w.Finish({x}, {y});
         },
         "INT8"},
        {"tanh fused",
         [] {
             ModelWriter w;
             int x = w.Tensor({1, 4}), y = w.Tensor({1, 2});
             // Four inputs and two outputs need 8 weights and 2 biases. With the sizes right, only
             // the fused activation is left to object to.
             w.Dense(x, y, std::vector<float>(8, 0.1f), {0, 0}, ActivationFunctionType::TANH);
             return w.Finish({x}, {y});
         },
         "TANH"},
        {"mean over channels",
         [] {
             ModelWriter w;
             int x = w.Tensor({1, 4, 4, 2}), y = w.Tensor({1, 4, 4});
             // Axis 3 of {1, 4, 4, 2} is the channel axis. The output shape {1, 4, 4} is right for
             // that mean, so the choice of axis is what gets refused.
             int axes = w.Constant<int32_t>({1}, {3}, TensorType::INT32);
             w.Op(BuiltinOperator::MEAN, {x, axes}, {y});
             return w.Finish({x}, {y});
         },
         "spatial axes"},
        {"weights computed at run time",
         [] {
             ModelWriter w;
             // `wt` is made with Tensor and not Constant, and is listed as a model input, so it
             // has a shape but no stored data.
             int x = w.Tensor({1, 4}), wt = w.Tensor({2, 4}), y = w.Tensor({1, 2});
             w.Op(BuiltinOperator::FULLY_CONNECTED, {x, wt}, {y});
             return w.Finish({x, wt}, {y});
         },
         "must be constant"},
        {"operators out of order",
         [] {
             ModelWriter w;
             int x = w.Tensor({1, 4}), h = w.Tensor({1, 4}), y = w.Tensor({1, 4});
             // Reads `h` before the next operator writes it. The same two operators in the other
             // order would form a valid chain.
             w.Softmax(h, y);
             w.Softmax(x, h);
             return w.Finish({x}, {y});
         },
         "before it is computed"},
        {"constant with the wrong size",
         [] {
             ModelWriter w;
             int x = w.Tensor({1, 4}), y = w.Tensor({1, 2});
             // A {2, 4} float tensor needs 8 * 4 = 32 bytes, but seven floats supply 28, the
             // number the message must quote.
             int wt = w.Constant({2, 4}, std::vector<float>(7, 0.f));
             w.Op(BuiltinOperator::FULLY_CONNECTED, {x, wt}, {y});
             return w.Finish({x}, {y});
         },
         "holds 28 bytes"},
    };
    for (const Refusal& c : cases) {
        auto l = Load(c.make());
        // The model has to load, which proves that the refusal comes from creating the interpreter
        // and not from parsing the file.
        ASSERT_TRUE(l->model) << c.what;
        EXPECT_EQ(l->interpreter, nullptr) << c.what;
        EXPECT_NE(l->messages.text.find(c.message), std::string::npos) << c.what << ": " << l->messages.text;
    }
}

// Models written in C++ run too: the writer's layout, padding and activations.
TEST(RuntimeTest, SmallHandCheckedGraph) {
    ModelWriter w;
    // A 2x2 window fits a 3x3 input in 3 - 2 + 1 = 2 positions per side, and the 2x2 pool reduces
    // that to one value.
    int x = w.Tensor({1, 3, 3, 1}), c = w.Tensor({1, 2, 2, 1}), p = w.Tensor({1, 1, 1, 1});
    // 2x2 ones kernel, VALID, RELU6: window sums clamp at 6; then 2x2 max pool.
    w.Conv(x, c, 2, 2, {1, 1, 1, 1}, {0.5f}, 1, Padding::VALID, ActivationFunctionType::RELU6);
    w.MaxPool(c, p, 2);
    auto l = Load(w.Finish({x}, {p}));
    ASSERT_TRUE(l->interpreter) << l->messages.text;
    ASSERT_EQ(TFL_InterpreterAllocateTensors(l->interpreter.get()), kTfLiteOk) << l->messages.text;
    struct Case {
        std::vector<float> in;
        float out;
    };
    // The bias 0.5 is added to each window sum. In the second case the top-left window holds 1 + 2
    // and gives 3.5, while the others give 2.5, so the pool picks 3.5. In the third the best
    // window is -15 + 1 + 0.5 = -13.5, clamped to 0. In the fourth 36.5 is clamped to 6.
    for (const Case& k : {Case{{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.5f}, Case{{1, 0, 0, 0, 2, 0, 0, 0, 0}, 3.5f},
                          Case{{-5, -5, -5, -5, -5, -5, -5, -5, 1}, 0.0f}, Case{{9, 9, 9, 9, 9, 9, 9, 9, 9}, 6.0f}}) {
        std::vector<float> out = RunOnce(l->interpreter.get(), k.in.data(), 9);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_FLOAT_EQ(out[0], k.out);
    }
}

// Shapes that do not fit are refused when the tensors are allocated.
TEST(RuntimeTest, ShapesThatDoNotFitAreRefusedAtAllocation) {
    // Builds a model with one square max pool at stride 1 over a 64x64 input. The declared output
    // shape is only a placeholder, as allocation must fail before it matters.
    auto pool = [](int size, Padding padding) {
        ModelWriter w;
        int x = w.Tensor({1, 64, 64, 1}), y = w.Tensor({1, 1, 1, 1});
        w.Op(BuiltinOperator::MAX_POOL_2D, {x}, {y}, BuiltinOptions::Pool2DOptions,
             [=](flatbuffers::FlatBufferBuilder& b) {
                 return mwtflite::CreatePool2DOptions(b, padding, 1, 1, size, size).Union();
             });
        return w.Finish({x}, {y});
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> model;
        const char* message;
    };
    // Asks for 1 * 4000 elements from an input of 64 * 64 = 4096, so no rearrangement can work.
    ModelWriter reshape;
    int x = reshape.Tensor({1, 64, 64, 1}), y = reshape.Tensor({1, 4000});
    reshape.Op(BuiltinOperator::RESHAPE, {x, reshape.Constant<int32_t>({2}, {1, 4000}, TensorType::INT32)}, {y});
    // A window of 65 leaves 64 - 65 + 1 = 0 VALID positions in the input. The SAME window has 5000
    // * 5000 = 25 million positions.
    const std::vector<Case> cases = {
        {"VALID window larger than the input", pool(65, Padding::VALID), "window larger than the input"},
        {"SAME window of millions of positions", pool(5000, Padding::SAME), "window too large"},
        {"reshape to another element count", reshape.Finish({x}, {y}), "element count"},
    };
    for (const Case& c : cases) {
        auto l = Load(c.model);
        // Creation must succeed here, unlike for the unsupported models above. The misfit is found
        // when the shapes are worked out.
        ASSERT_TRUE(l->interpreter) << c.what << ": " << l->messages.text;
        EXPECT_EQ(TFL_InterpreterAllocateTensors(l->interpreter.get()), kTfLiteError) << c.what;
        EXPECT_NE(l->messages.text.find(c.message), std::string::npos) << c.what << ": " << l->messages.text;
        // After a failed allocation the interpreter must refuse to run.
        EXPECT_EQ(TFL_InterpreterInvoke(l->interpreter.get()), kTfLiteError) << c.what;
    }
}

// A result nothing reads (the fuzzer's find: XNNPACK asserted on it) is skipped.
TEST(RuntimeTest, UnreadResultIsSkipped) {
    ModelWriter w;
    // `unread` is written by the pool but is neither an input of another operator nor a model
    // output.
    int x = w.Tensor({1, 4, 4, 2}), c = w.Tensor({1, 4, 4, 2}), unread = w.Tensor({1, 2, 2, 2});
    int y = w.Tensor({1, 4, 4, 2});
    // A 1x1 kernel with identity weights and zero bias copies both channels, so `c` equals `x` and
    // the expected softmax can be worked out from the input.
    w.Conv(x, c, 1, 1, {1, 0, 0, 1}, {0, 0}, 1, Padding::VALID, ActivationFunctionType::NONE);
    w.MaxPool(c, unread, 2);
    // Reads the same `c` as the pool. Skipping the pool must not disturb this branch.
    w.Softmax(c, y);
    auto l = Load(w.Finish({x}, {y}));
    ASSERT_TRUE(l->interpreter) << l->messages.text;
    ASSERT_EQ(TFL_InterpreterAllocateTensors(l->interpreter.get()), kTfLiteOk) << l->messages.text;
    std::vector<float> in(32, 0.0f);
    for (size_t i = 0; i < in.size(); i += 2) in[i] = std::log(3.0f);  // softmax of (ln 3, 0) = (0.75, 0.25)
    std::vector<float> out = RunOnce(l->interpreter.get(), in.data(), in.size());
    ASSERT_EQ(out.size(), 32u);
    // Channels are interleaved, so even indexes hold the first channel at 3 / (3 + 1) = 0.75 and
    // odd ones the second at 0.25.
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], i % 2 ? 0.25f : 0.75f, 1e-6f);
}

// FULLY_CONNECTED over the last axis, keeping the leading ones, then a broadcast ADD.
TEST(RuntimeTest, FullyConnectedKeepsDimsAndAddBroadcasts) {
    ModelWriter w;
    int x = w.Tensor({1, 2, 3}), y = w.Tensor({1, 2, 2}), z = w.Tensor({1, 2, 2});
    // One row of weights per output: (1, 0, 0) picks the first input and (1, 1, 1) sums the three.
    int wt = w.Constant({2, 3}, std::vector<float>{1, 0, 0, 1, 1, 1});
    int bias = w.Constant({2}, std::vector<float>{0, -1});
    w.Op(BuiltinOperator::FULLY_CONNECTED, {x, wt, bias}, {y}, BuiltinOptions::FullyConnectedOptions,
         [](flatbuffers::FlatBufferBuilder& b) {
             // The final `true` keeps the leading dimensions, so {1, 2, 3} becomes {1, 2, 2} and
             // is not flattened to two dimensions.
             return mwtflite::CreateFullyConnectedOptions(b, ActivationFunctionType::NONE, 0, true).Union();
         });
    // Shape {2} matches only the last axis of `y`, so the same pair is added to both rows.
    int row = w.Constant({2}, std::vector<float>{10, 20});
    w.Op(BuiltinOperator::ADD, {y, row}, {z}, BuiltinOptions::AddOptions, [](flatbuffers::FlatBufferBuilder& b) {
        return mwtflite::CreateAddOptions(b, ActivationFunctionType::RELU_N1_TO_1).Union();
    });
    auto l = Load(w.Finish({x}, {z}));
    ASSERT_TRUE(l->interpreter) << l->messages.text;
    ASSERT_EQ(TFL_InterpreterAllocateTensors(l->interpreter.get()), kTfLiteOk) << l->messages.text;
    const TfLiteTensor* out = TFL_InterpreterGetOutputTensor(l->interpreter.get(), 0);
    ASSERT_EQ(TFL_TensorNumDims(out), 3);
    EXPECT_EQ(TFL_TensorDim(out, 1), 2);
    EXPECT_EQ(TFL_TensorDim(out, 2), 2);
    const std::vector<float> in = {-11, 5, 5, -12, -9, 2};
    // Each row r gives (r[0], r[0]+r[1]+r[2]-1) + (10, 20), clamped to [-1, 1]:
    // (-11, -2) -> (-1, 18) -> (-1, 1); (-12, -20) -> (-2, 0) -> (-1, 0).
    std::vector<float> got = RunOnce(l->interpreter.get(), in.data(), in.size());
    ASSERT_EQ(got.size(), 4u);
    // Exact comparison is fine: these are small whole numbers, which floats hold without rounding.
    EXPECT_EQ(got, (std::vector<float>{-1, 1, -1, 0}));
}

}  // namespace
