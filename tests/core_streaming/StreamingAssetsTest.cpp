/*
 * Checks the loaders that read packaged files and URLs as engine routines and hand the result to a
 * callback. A test writes its input under the data root, starts one or more routines, then steps
 * frames before it looks at what came back. Failure takes two forms here: a missing text file
 * still calls back, with empty text, while a damaged bundle or a picture that cannot be read
 * leaves the callback uncalled and writes to the log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/StreamingAssets.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Bitmap.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"

using namespace Quillfen::Utilities;
namespace fs = std::filesystem;

namespace {

class StreamingAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = std::make_unique<engine::Engine>();
        engine::InstallPlatform(*engine_);
    }
    void TearDown() override { engine_.reset(); }
    void Write(const std::string& rel, const std::string& bytes) {
        fs::path p = engine::Paths::PackagedDataPath() / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Step(1.0f / 60);
    }
    // Declared before engine_, so the data roots are in place before SetUp builds the engine and
    // are destroyed after it.
    engine::ScopedDataRoots roots_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(StreamingAssetsTest, TextArrivesOnALaterFrameAndAMissingFileGivesEmptyText) {
    Write("Localizations/EN.txt", "HELLO|Hi\n");
    // Both start as a value no load here gives, so a callback that never ran can be told from one
    // that got empty text.
    std::string got = "unset", missing = "unset";
    engine_->StartRoutine(
        StreamingAssets::GetStreamingAssetText("Localizations/EN.txt", [&](const std::string& t) { got = t; }));
    engine_->StartRoutine(
        StreamingAssets::GetStreamingAssetText("Localizations/XX.txt", [&](const std::string& t) { missing = t; }));
    EXPECT_EQ(got, "unset") << "a packaged read is asynchronous";
    Frames(5);
    EXPECT_EQ(got, "HELLO|Hi\n");
    EXPECT_EQ(missing, "");
}

TEST_F(StreamingAssetsTest, AThrowingCallbackIsLoggedAndDataIsHandedOver) {
    Write("blob.bin", std::string("\x01\x02\x03", 3));
    size_t size = 0;
    engine_->StartRoutine(
        StreamingAssets::GetStreamingAssetData("blob.bin", [&](std::span<const uint8_t> b) { size = b.size(); }));
    engine::LogCapture log;
    // The exception has to be caught inside the engine step and turned into a log line. If it came
    // out of Frames, the test would fail before the size is compared.
    engine_->StartRoutine(StreamingAssets::GetStreamingAssetText(
        "blob.bin", [](const std::string&) { throw std::runtime_error("bad content"); }));
    Frames(5);
    EXPECT_EQ(size, 3u);
    EXPECT_TRUE(log.Contains("[Quillfen]bad content"));
}

TEST_F(StreamingAssetsTest, DamagedBundleIsLoggedWithoutCallback) {
    Write("Fonts/bad.bundle", "not a zip at all");
    bool called = false;
    engine::LogCapture log;
    engine_->StartRoutine(StreamingAssets::GetStreamingAssetBundle("Fonts/bad.bundle", [&](auto) { called = true; }));
    Frames(3);
    EXPECT_FALSE(called);
    EXPECT_GT(log.Count("[AssetBundle]"), 0u);
}

TEST_F(StreamingAssetsTest, TextureFromUrlDecodesOrLogs) {
    engine::Bitmap pic(4, 2, engine::TextureFormat::RGBA32);
    pic.SetPixel(0, 0, {255, 0, 0, 255});  // bottom-left
    fs::path file = engine::Paths::PackagedDataPath() / "pic.png";
    ASSERT_TRUE(engine::SavePNG(pic, file.string()));
    std::shared_ptr<engine::Texture2D> tex;
    engine_->StartRoutine(StreamingAssets::GetTextureFromURL("file://" + file.string(), [&](auto t) { tex = t; }));
    engine::LogCapture log;
    bool called = false;
    engine_->StartRoutine(StreamingAssets::GetTextureFromURL("file:///no/such/picture.png", [&](auto) { called = true; }));
    Frames(6);
    // ASSERT rather than EXPECT, because the next lines dereference the pointer.
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->Width(), 4);
    EXPECT_EQ(tex->GetPixel(0, 0), (engine::Color32{255, 0, 0, 255})) << "rows keep the bottom-left origin";
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("[Quillfen][Load Texture Error]"));
}

}  // namespace
