// Our runtime against the real TensorFlow Lite (its WebAssembly build, run by
// tools/tflite/conformance/run_model.js under Node) on the same inputs.
#include "TfliteSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>

using namespace tflite_test;
namespace fs = std::filesystem;

namespace {

const fs::path kRunnerDir = fs::path(MW_SOURCE_DIR) / "tools" / "tflite" / "conformance";

// Returns what the command writes to standard output. The status is -1 if no pipe could be opened,
// otherwise the raw wait status from pclose, so compare it with 0 and do not read it as an exit
// code.
std::string Shell(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    std::array<char, 65536> chunk;
    size_t n;
    while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) out.append(chunk.data(), n);
    // Closing waits for the command to end, so it comes after the output has been read to its end;
    // closing earlier could cut off a command that is still writing.
    status = pclose(pipe);
    return out;
}

class ConformanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so a missing install shows
        // up as this message and not as a node error.
        ASSERT_TRUE(fs::exists(kRunnerDir / "node_modules" / "@tensorflow" / "tfjs-tflite"))
            << "TensorFlow Lite for Node is not installed: run scripts/install-deps.sh (npm ci in " << kRunnerDir << ")";
        // Process id and test name keep parallel runs apart. The name of a parameterised test
        // contains a slash, so this can be a nested path, which create_directories handles.
        dir_ = fs::temp_directory_path() / ("tflite_conformance_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Outputs of the real TensorFlow Lite for each input (inputs concatenated).
    nlohmann::json RunReal(const std::string& model, const std::vector<float>& inputs) {
        // The file holds bare 32-bit floats with no header, so the runner can tell the number of
        // cases only from the file's length and the model's input shape.
        const fs::path in = dir_ / "inputs.f32";
        FILE* f = std::fopen(in.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (!f) return {};
        std::fwrite(inputs.data(), sizeof(float), inputs.size(), f);
        std::fclose(f);
        int status = 0;
        // Error output goes to its own file, since any stray line mixed into standard output would
        // spoil the JSON.
        const std::string out = Shell("node '" + (kRunnerDir / "run_model.js").string() + "' '" + DataPath(model) +
                                          "' '" + in.string() + "' 2>'" + (dir_ / "stderr.txt").string() + "'",
                                      status);
        EXPECT_EQ(status, 0) << "node failed: " << ReadBytes((dir_ / "stderr.txt").string()).data();
        // With exceptions off, bad or empty output gives a discarded value, which the caller's
        // is_object check then turns into a test failure.
        return nlohmann::json::parse(out, nullptr, false);
    }

    fs::path dir_;
};

// The shape includes the leading batch dimension of 1, and its product is the number of floats in
// one input.
struct ConformanceCase {
    const char* model;
    std::vector<int> shape;
};

class ConformanceModels : public ConformanceTest, public ::testing::WithParamInterface<ConformanceCase> {};

TEST_P(ConformanceModels, OutputsMatchRealTensorFlowLite) {
    const ConformanceCase& c = GetParam();
    // One input's length: 1 x 64 x 64 x 1 is 4096 floats, 1 x 23 x 19 x 3 is 1311.
    size_t size = 1;
    for (int d : c.shape) size *= static_cast<size_t>(d);

    // Random drawings (pixels -1 or 0, as the game feeds), random values, and a blank canvas.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> inputs;
    // About one value in three becomes 0 and the rest -1. The generator's seed is fixed, so a
    // failing case number means the same drawing on the next run.
    for (int k = 0; k < 2; ++k)
        for (size_t i = 0; i < size; ++i) inputs.push_back(rng() % 3 == 0 ? 0.0f : -1.0f);
    for (int k = 0; k < 2; ++k)
        for (size_t i = 0; i < size; ++i) inputs.push_back(uniform(rng));
    inputs.insert(inputs.end(), size, -1.0f);
    // Two drawings, two random inputs and one blank make 5 cases, or 20480 floats for a 64 x 64
    // model.
    const size_t cases = inputs.size() / size;

    // All cases go through a single node run, so the process and the model start only once.
    const nlohmann::json real = RunReal(c.model, inputs);
    ASSERT_TRUE(real.is_object()) << "no JSON from the runner";
    ASSERT_EQ(real["input_shape"].get<std::vector<int>>(), c.shape);
    ASSERT_EQ(real["outputs"].size(), cases);

    auto l = Load(ReadBytes(DataPath(c.model)));
    ASSERT_TRUE(l->interpreter) << l->messages.text;
    // Resizing comes before allocation, because tensor memory is laid out for the shape set at
    // that point. The output tensor is fetched after both.
    ASSERT_EQ(TFL_InterpreterResizeInputTensor(l->interpreter.get(), 0, c.shape.data(), int32_t(c.shape.size())),
              kTfLiteOk);
    ASSERT_EQ(TFL_InterpreterAllocateTensors(l->interpreter.get()), kTfLiteOk) << l->messages.text;
    const TfLiteTensor* out = TFL_InterpreterGetOutputTensor(l->interpreter.get(), 0);
    std::vector<int> outShape;
    for (int i = 0; i < TFL_TensorNumDims(out); ++i) outShape.push_back(TFL_TensorDim(out, i));
    // Compared apart from the values, because two different shapes can hold the same number of
    // floats.
    EXPECT_EQ(real["output_shape"].get<std::vector<int>>(), outShape);

    float worst = 0;
    for (size_t k = 0; k < cases; ++k) {
        const std::vector<float> ours = RunOnce(l->interpreter.get(), &inputs[k * size], size);
        const std::vector<float> theirs = real["outputs"][k].get<std::vector<float>>();
        // MaxAbsDiff gets only a bare pointer for the second list, so the lengths must agree
        // before it is called.
        ASSERT_EQ(ours.size(), theirs.size()) << "case " << k;
        const float diff = MaxAbsDiff(ours, theirs.data());
        worst = std::max(worst, diff);
        // An expectation, not an assertion: the loop goes on after a miss, so the reported worst
        // difference covers all the inputs.
        EXPECT_LT(diff, 1e-4f) << c.model << " case " << k;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", static_cast<double>(worst));
    RecordProperty("max_abs_diff", text);
    std::printf("%s: largest difference %s over %zu inputs\n", c.model, text, cases);
}

INSTANTIATE_TEST_SUITE_P(Models, ConformanceModels,
                         ::testing::Values(ConformanceCase{"test_model.tflite", {1, 64, 64, 1}},
                                           ConformanceCase{"ops_model.tflite", {1, 23, 19, 3}},
                                           ConformanceCase{MW_ASSETS_DIR "/Resources/models/model_middle.tflite",
                                                           {1, 64, 64, 1}}),
                         [](const ::testing::TestParamInfo<ConformanceCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // folder and everything from the first dot are cut: a path ending in
                             // model_middle.tflite gives model_middle.
                             std::string name = std::filesystem::path(info.param.model).filename().string();
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
