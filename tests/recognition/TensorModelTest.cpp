/*
 * Checks the component that turns a drawing into a guess, using small models whose scores the
 * tests choose. An image sent through the hub becomes 4096 numbers, the interpreter turns them
 * into one score per label, and the best label is compared with the round's item and sent back
 * through the hub. The fixture plays the scene's part: it writes the model file, supplies labels
 * and item, and collects the answers. Separate tests cover the image conversion, the interpreter
 * wrapper and the resource path.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "progress/ServiceHooks.h"
#include "core/events/EventListener.h"
#include "core/LocalizedTexts.h"
#include "recognition/LinearModel.h"
#include "recognition/TensorModel.h"

using namespace Marrowick;

namespace {

// One answer as the hub delivered it. The number of entries matters as much as their content,
// since a failure must send none.
struct Answer {
    std::string name;
    bool correct;
};

class TensorModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = std::make_unique<engine::Engine>();
        hub = engine::GameObject::Create("Hub")->AddComponent<AIGuessing::EventListener>();
        hub->OnPredictionReturn.Add(this, "answers", [this](std::string name, bool correct) {
            answers.push_back({name, correct});
        });
        SetItem("apple");
    }
    void TearDown() override {
        // The engine is destroyed before the levels, so that no component is left that could still
        // read them.
        engine_.reset();
        GameSettings::Levels.reset();
        engine::Preferences::CloseInstance();
    }
    void SetItem(const std::string& item) {
        GameSettings::Levels = std::vector<LevelInfoParams>{{item, "", "", ""}};
        round.currentLevel = 0;
    }
    // A model in the packaged resources, then the component started as a scene would.
    TensorModel* Start(const std::vector<uint8_t>& modelBytes, std::vector<std::string> labels) {
        auto dir = roots.Packaged() / "Resources" / "models";
        std::filesystem::create_directories(dir);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the component reads it.
        std::ofstream(dir / "model_middle.tflite", std::ios::binary)
            .write(reinterpret_cast<const char*>(modelBytes.data()), static_cast<std::streamsize>(modelBytes.size()));
        round.catalogs = std::move(labels);
        auto* m = engine::GameObject::Create("Model")->AddComponent<TensorModel>();
        // Must be set before the step below, in which the component starts and loads its model.
        m->roundInfo = &round;
        engine_->Step(0.016f);
        return m;
    }
    std::shared_ptr<engine::Texture2D> Blank(int w = 64, int h = 64) {
        // White all over means no ink, so each input element is -1.
        auto t = engine::Texture2D::Create(w, h, engine::TextureFormat::R8);
        t->EditBitmap().Fill({255, 255, 255, 255});
        return t;
    }

    engine::ScopedDataRoots roots;
    std::unique_ptr<engine::Engine> engine_;
    AIGuessing::EventListener* hub = nullptr;
    RoundInfo round;
    std::vector<Answer> answers;
};

}  // namespace

TEST(TensorModelInputTest, RowsFromTheTopWhiteIsMinusOneAnythingElseZero) {
    engine::Bitmap white(64, 64, engine::TextureFormat::R8);
    white.Fill({255, 255, 255, 255});
    auto in = TensorModel::ImageToInput(white);
    ASSERT_EQ(in.size(), 4096u);
    EXPECT_TRUE(std::all_of(in.begin(), in.end(), [](float v) { return v == -1.0f; }));

    engine::Bitmap grey(64, 64, engine::TextureFormat::R8);
    // One below full white already counts as ink; there are no steps in between.
    grey.Fill({254, 254, 254, 255});
    in = TensorModel::ImageToInput(grey);
    EXPECT_TRUE(std::all_of(in.begin(), in.end(), [](float v) { return v == 0.0f; }));

    // Bottom-left origin: y = 63 is the top row.
    engine::Bitmap marks(64, 64, engine::TextureFormat::RGBA32);
    marks.Fill({0, 0, 0, 255});
    marks.SetPixel(0, 63, {255, 255, 255, 255});   // top-left
    marks.SetPixel(63, 63, {255, 255, 255, 255});  // top-right
    marks.SetPixel(0, 0, {255, 255, 255, 255});    // bottom-left
    marks.SetPixel(5, 5, {255, 255, 255, 254});    // not opaque: not white
    in = TensorModel::ImageToInput(marks);
    std::vector<int> whites;
    for (int k = 0; k < 4096; ++k)
        if (in[static_cast<size_t>(k)] == -1.0f) whites.push_back(k);
    // Element k belongs to column x and row y by k = (63 - y) * 64 + x. That gives 0 and 63 for
    // the top corners and 63 * 64 = 4032 for the bottom-left one. The pixel at (5, 5) would be
    // 3717 and is missing because its alpha is 254.
    EXPECT_EQ(whites, (std::vector<int>{0, 63, 4032}));
}

TEST_F(TensorModelTest, BestLabelMatchingAndTheNameSent) {
    struct Case {
        std::vector<std::string> labels;
        std::vector<float> scores;
        std::string item;
        std::string sent;
        bool correct;
    };
    // A label may hold several names separated by commas. If one of them equals the item, the item
    // is sent as the round spells it; otherwise the label's first name is sent in lower case, even
    // when that name is empty.
    const Case cases[] = {
        {{"book", "alarm clock,clock"}, {0.1f, 0.9f}, "Clock", "Clock", true},  // the item as written
        {{"pineapple", "apple"}, {0.8f, 0.2f}, "apple", "pineapple", false},    // a part of a name is not the name
        {{"crab apple,apple pie", "x"}, {0.8f, 0.2f}, "apple", "crab apple", false},
        {{"Big, Apple ", "x"}, {0.8f, 0.2f}, "apple", "apple", true},  // any name, blanks around it ignored
        {{"book", "cup"}, {0.9f, 0.1f}, "", "book", false},            // an empty item matches nothing
        {{",book", "cup"}, {0.9f, 0.1f}, "  ", "", false},
        {{"ladder,step ladder", "book"}, {0.7f, 0.3f}, "book", "ladder", false},  // first name only
        {{"Ice Cream", "cup"}, {0.6f, 0.1f}, "ice cream", "ice cream", true},     // case ignored
        {{"cup", "hat", "Star,Sun"}, {0.1f, 0.2f, 0.7f}, "moon", "star", false},  // the last label can win
    };
    for (const Case& c : cases) {
        SetItem(c.item);
        answers.clear();
        // With no weights the scores are just the biases, whatever the image, so each case fixes
        // its winner.
        TensorModel* m = Start(guesstest::LinearModel(c.scores), c.labels);
        ASSERT_TRUE(m->interpreter) << c.item;
        hub->DispatchGuessingItem(Blank().get());
        ASSERT_EQ(answers.size(), 1u) << c.item;
        EXPECT_EQ(answers[0].name, c.sent) << c.item;
        EXPECT_EQ(answers[0].correct, c.correct) << c.item;
        // The old model has to be gone before the next one starts, or both would answer and the
        // count would be 2.
        engine::Object::Destroy(m->gameObject());
        engine_->Step(0.016f);
    }
    EXPECT_EQ(hub->StartGuessingEvent.Count(), 0u) << "destroyed models unsubscribe";
}

TEST_F(TensorModelTest, InChineseTheRenamedItemsAreStillWonByTheirLabel) {
    LocalizedTexts::language = "ZH";
    SetItem("Facebook");
    TensorModel* m = Start(guesstest::LinearModel({0.9f, 0.1f}), {"facebook", "weibo"});
    ASSERT_TRUE(m->interpreter);
    hub->DispatchGuessingItem(Blank().get());
    // The language is shared by the whole program. It is put back before the first ASSERT that
    // follows the dispatch, because a failing ASSERT leaves the test at once and later tests would
    // run in Chinese.
    LocalizedTexts::language = "EN";
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].correct);
    EXPECT_EQ(answers[0].name, "weibo") << "the displayed name is passed on";
}

TEST_F(TensorModelTest, InputReachesTheModel) {
    // Class 0 scores the ink of the top-left pixel, class 1 a constant.
    std::vector<float> w(4096, 0.0f);
    w[0] = -1;  // input -1 (white) gives +1, ink gives 0
    // Only class 0 gets a row of weights. On a blank image it scores -1 * -1 = 1 and beats 0.5;
    // with ink in the corner it scores 0 and class 1 wins.
    TensorModel* m = Start(guesstest::LinearModel({0, 0.5f}, {w}), {"white corner", "ink corner"});
    ASSERT_TRUE(m->interpreter);
    auto img = Blank();
    hub->DispatchGuessingItem(img.get());
    // With the origin at the bottom left, (0, 63) is the top-left pixel, which is input element 0.
    img->SetPixel(0, 63, {0, 0, 0, 255});
    hub->DispatchGuessingItem(img.get());
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].name, "white corner");
    EXPECT_EQ(answers[1].name, "ink corner");
    EXPECT_EQ(m->LastLabel(), "ink corner");
    EXPECT_FLOAT_EQ(m->LastScore(), 0.5f);
}

TEST_F(TensorModelTest, FailuresAreLoggedAndSendNoAnswer) {
    engine::LogCapture log;
    // Not a model.
    TensorModel* broken = Start({1, 2, 3, 4, 5, 6, 7, 8}, {"apple"});
    EXPECT_FALSE(broken->interpreter);
    EXPECT_TRUE(log.Contains("Failed to create TensorFlowLite Model"));
    // The dispatch must be harmless even though the component has no interpreter.
    hub->DispatchGuessingItem(Blank().get());
    EXPECT_TRUE(answers.empty());
    engine::Object::Destroy(broken->gameObject());
    engine_->Step(0.016f);

    // A model, but an image of another size, then a label list of another length.
    TensorModel* m = Start(guesstest::LinearModel({0.2f, 0.8f}), {"apple", "pear"});
    ASSERT_TRUE(m->interpreter);
    log.Clear();
    // A 32 x 32 image gives a different number of values from the 4096 that the model takes, so
    // the call fails and is logged once.
    hub->DispatchGuessingItem(Blank(32, 32).get());
    EXPECT_EQ(log.Count("TensorFlowLite operation failed."), 1u);
    EXPECT_TRUE(answers.empty());
    m->roundInfo->catalogs.push_back("plum");
    // Fits the output buffer to the changed label list. It now has three places for the model's
    // two scores, so reading the output fails.
    m->InitOutput();
    hub->DispatchGuessingItem(Blank().get());
    EXPECT_EQ(log.Count("TensorFlowLite operation failed."), 2u);
    EXPECT_TRUE(answers.empty());
    hub->DispatchGuessingItem(nullptr);  // no image: nothing at all
    EXPECT_EQ(log.Count("TensorFlowLite operation failed."), 2u);

    // No labels.
    m->roundInfo->catalogs.clear();
    // With an empty list there is nothing to choose from, so no answer may be sent.
    m->InitOutput();
    hub->DispatchGuessingItem(Blank().get());
    EXPECT_TRUE(answers.empty());
    engine::Object::Destroy(m->gameObject());
    engine_->Step(0.016f);

    // No model file at all.
    std::filesystem::remove_all(roots.Packaged() / "Resources");
    auto* missing = engine::GameObject::Create("Model")->AddComponent<TensorModel>();
    missing->roundInfo = &round;
    engine_->Step(0.016f);
    EXPECT_FALSE(missing->interpreter);
    EXPECT_TRUE(log.Contains("models/model_middle"));
}

TEST(InterpreterTest, CallsFailWithTheLibraryMessage) {
    Interpreter it(guesstest::LinearModel({1, 2, 3}));
    const int shape[] = {1, 64, 64, 1};
    // The order matters: set the input shape, allocate the tensors, and only then copy data in and
    // invoke.
    it.ResizeInputTensor(0, shape);
    it.AllocateTensors();
    EXPECT_EQ(it.GetInputTensorCount(), 1);
    EXPECT_EQ(it.GetOutputTensorCount(), 1);
    std::vector<float> in(4096, -1), out(3);
    it.SetInputTensorData(0, in);
    it.Invoke();
    it.GetOutputTensorData(0, out);
    // All weights are zero, so the outputs equal the biases exactly and can be compared without a
    // tolerance.
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3}));
    std::vector<float> small(2);
    try {
        // The buffer must have exactly the tensor's size: two places for three scores is an error,
        // not a partial copy.
        it.GetOutputTensorData(0, small);
        FAIL() << "a copy of the wrong size must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "TensorFlowLite operation failed.");
    }
    // Empty model data is refused in the constructor, so no half-built interpreter can exist.
    EXPECT_THROW(Interpreter(std::vector<uint8_t>{}), std::runtime_error);
    it.Dispose();
    it.Dispose();  // twice is harmless
}

TEST(TensorModelResourceTest, BuiltInResourcesBesideOrInsideThePackagedFolder) {
    engine::ScopedDataRoots roots;
    // If the packaged folder is named StreamingAssets, Resources lies beside it; for the other
    // folder tried below, Resources lies inside it.
    engine::Paths::SetPackagedDataPath(roots.Packaged() / "assets" / "StreamingAssets");
    EXPECT_EQ(TensorModel::ResourcePath("models/model_middle.tflite"),
              roots.Packaged() / "assets" / "Resources" / "models/model_middle.tflite");
    engine::Paths::SetPackagedDataPath(roots.Packaged() / "assets");
    EXPECT_EQ(TensorModel::ResourcePath("models/labels.txt"),
              roots.Packaged() / "assets" / "Resources" / "models/labels.txt");
}
