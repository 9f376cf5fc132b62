// A prepared drawing replayed as a player's touches on the headless drawing screen: the
// shipped classifier names it, the bubble cheers and the correct-guess channel is raised
// once; another item's drawing does not win. The command and image tests use a template
// classifier whose answers do not move with retraining.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "drawing/DrawController.h"
#include "drawing/Points.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "recognition/ClassifyCommand.h"
#include "recognition/GuessRig.h"
#include "recognition/LinearModel.h"
#include "recognition/PredictionDialog.h"
#include "recognition/TensorModel.h"

using namespace Marrowick;

namespace {

// The last class takes single straight strokes (a ladder's first rail), which would
// otherwise go to whichever drawing has the most ink.
const std::vector<std::string> kItems = {"apple", "ladder", "house", "line"};

std::string DrawingFile(const std::string& item) {
    return std::string(MW_CONTENT_DIR) + "/drawings/" + item + ".points";
}

PointsInfo LoadDrawing(const std::string& item) {
    std::ifstream in(DrawingFile(item));
    std::stringstream text;
    text << in.rdbuf();
    PointsInfo d;
    EXPECT_TRUE(PointsInfo::FromJson(text.str(), d)) << item;
    return d;
}

engine::GraphicsDevice* Device() {
    static std::unique_ptr<engine::GraphicsDevice> dev = [] {
        engine::GraphicsDeviceOptions o;
        o.headless = true;
        o.screenWidth = 1080;
        o.screenHeight = 1920;
        return engine::GraphicsDevice::Create(o);
    }();
    return dev.get();
}

class GuessScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Device(), nullptr) << "no headless GLES context";
        // A classifier whose classes are matched filters of the game's own images of the
        // prepared drawings.
        std::vector<PointsInfo> drawings;
        for (size_t i = 0; i + 1 < kItems.size(); ++i) drawings.push_back(LoadDrawing(kItems[i]));
        PointsInfo line;
        Points stroke;
        stroke.points = {{0, -5}, {0, 5}};
        line.AddPoints(stroke);
        drawings.push_back(line);
        auto templates = RenderDrawingsTo64(drawings);
        modelFile = roots.Packaged() / "models" / "templates.tflite";
        std::filesystem::create_directories(modelFile.parent_path());
        auto bytes = guesstest::TemplateModel(templates);
        std::ofstream(modelFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override { engine::Preferences::CloseInstance(); }

    // builtIn: the shipped classifier and its labels; else the template classifier.
    std::unique_ptr<GuessRig> Rig(const std::string& item, bool builtIn = false) {
        GuessRig::Options o;
        o.item = item;
        if (builtIn) {
            engine::Paths::SetPackagedDataPath(MW_ASSETS_DIR);
        } else {
            o.labels = kItems;
            o.modelFile = modelFile;
        }
        auto rig = std::make_unique<GuessRig>(o);
        EXPECT_TRUE(rig->ok()) << rig->error();
        EXPECT_TRUE(rig->model()->interpreter);
        return rig;
    }

    engine::ScopedDataRoots roots;
    std::filesystem::path modelFile;
};

}  // namespace

TEST_F(GuessScenarioTest, DrawingOfTheItemWinsOnce) {
    auto rig = Rig("apple", true);
    const PointsInfo apple = LoadDrawing("apple");
    rig->PlayTouches(apple);
    EXPECT_EQ(rig->model()->LastLabel(), "apple");
    EXPECT_EQ(rig->correctCount(), 1);
    EXPECT_TRUE(rig->controller()->isCorrect);
    EXPECT_EQ(rig->dialog()->CurrentText().rfind("AI_TEXT_BINGO_0", 0), 0u) << rig->dialog()->CurrentText();
    // Drawing on after the win: no further image goes out, the channel stays quiet.
    rig->PlayTouches(apple);
    EXPECT_EQ(rig->correctCount(), 1);
    EXPECT_EQ(rig->dialog()->CurrentText().rfind("AI_TEXT_BINGO_0", 0), 0u);
    EXPECT_EQ(rig->controller()->linesData.LinesCount(), 2 * apple.LinesCount());
}

TEST_F(GuessScenarioTest, DrawingOfAnotherItemDoesNotWin) {
    auto rig = Rig("apple", true);
    rig->PlayTouches(LoadDrawing("ladder"));
    EXPECT_EQ(rig->model()->LastLabel(), "ladder");
    EXPECT_EQ(rig->correctCount(), 0);
    EXPECT_FALSE(rig->controller()->isCorrect);
    EXPECT_EQ(rig->dialog()->CurrentText().rfind("AI_TEXT_", 0), 0u);
    EXPECT_EQ(rig->dialog()->CurrentText().rfind("AI_TEXT_BINGO", 0), std::string::npos);
    // Five seconds later the bubble is back at the prompt.
    rig->Frames(6 * 60);
    EXPECT_EQ(rig->dialog()->CurrentText(), rig->dialog()->defaultText);
}

TEST_F(GuessScenarioTest, RenderedImageMatchesTheTouchedOne) {
    // The helper for training data and a replay through touches give nearly the same image.
    const PointsInfo house = LoadDrawing("house");
    auto rendered = RenderDrawingTo64(house);
    auto rig = Rig("boat");  // no win stops the images
    rig->PlayTouches(house);
    const engine::Bitmap& touched = rig->controller()->predefinedPredictTex->GetBitmap();
    int ink = 0, differ = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool a = rendered[static_cast<size_t>(y) * 64 + x] < 255, b = touched.GetPixel(x, y).r < 255;
            ink += a;
            differ += a != b;
        }
    EXPECT_GT(ink, 150);
    EXPECT_LT(differ, ink / 5) << "touches drop a few samples near the press, nothing more";
    std::vector<uint8_t> empty = RenderDrawingTo64(PointsInfo{});
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](uint8_t v) { return v == 255; }));
}

TEST_F(GuessScenarioTest, ClassifyCommandPrintsOneLinePerFile) {
    // The built-in resource path is where ClassifyFiles looks: put the test model there.
    auto dir = roots.Packaged() / "Resources" / "models";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(modelFile, dir / "model_middle.tflite");
    std::ofstream(dir / "labels.txt") << "apple\nladder,step ladder\nhouse\nline\n";
    std::ofstream(roots.Persistent() / "broken.points") << "{\"data\": [";
    std::ofstream(roots.Persistent() / "empty.points") << "{\"style\": 1, \"data\": []}";
    std::ostringstream out;
    int status = ClassifyFiles(
        {DrawingFile("ladder"), DrawingFile("apple"), (roots.Persistent() / "broken.points").string(),
         "/no/such/file.points", (roots.Persistent() / "empty.points").string()},
        out);
    EXPECT_EQ(status, 1);
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(out.str());
    while (std::getline(in, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u) << out.str();
    EXPECT_EQ(lines[0].rfind(DrawingFile("ladder") + "\tladder,step ladder\t", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind(DrawingFile("apple") + "\tapple\t", 0), 0u) << lines[1];
    const float score = std::stof(lines[1].substr(lines[1].rfind('\t') + 1));
    EXPECT_GT(score, 0.0f);
    EXPECT_NE(lines[2].find("\terror\tnot a drawing"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("\terror\tcannot read"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find("\terror\tno guess"), std::string::npos) << "not the previous file's answer: " << lines[4];
}

TEST_F(GuessScenarioTest, MirroredDrawingOfTheItemWins) {
    // Players draw most things facing either way: the prepared drawings of items that
    // once lost when mirrored (the fish facing left, the key and cup turned round), played
    // as touches mirrored left to right, win with the shipped classifier.
    for (const std::string item : {"fish", "key", "cup", "moon", "flag"}) {
        SCOPED_TRACE(item);
        PointsInfo drawing = LoadDrawing("prepared/" + item);
        for (Points& stroke : drawing.data)
            for (engine::Vector2& p : stroke.points) p.x = -p.x;
        auto rig = Rig(item, true);
        rig->PlayTouches(drawing);
        const std::string label = rig->model()->LastLabel();  // a whole vocabulary line, "cup,mug"
        EXPECT_EQ(label.substr(0, label.find(',')), item);
        EXPECT_EQ(rig->correctCount(), 1);
        EXPECT_TRUE(rig->controller()->isCorrect);
    }
}
