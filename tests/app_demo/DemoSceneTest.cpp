// The demo scene rendered headless: pixels at chosen points, and the whole frame
// against a reference picture within a tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Bitmap.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Paths.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Widgets.h"
#include "harness/Game.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Builds a fresh headless Application with the demo scene for each test, so frames run in one test
// cannot affect the next.
class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Selected before the Application is built, and the data roots are in place by then too,
        // so the app starts up with both.
        harness::UseHeadlessDrivers();
        data_ = std::make_unique<ScopedDataRoots>();
        ApplicationOptions o;
        o.headless = true;
        app_ = std::make_unique<Application>(o);
        ASSERT_TRUE(app_->ok()) << app_->error();
        GfxAssets::AddTextureFolder(std::string(MW_SOURCE_DIR) + "/content/art/demo");
        app_->engine().scenes().AddFolder(std::string(MW_SOURCE_DIR) + "/content/scenes");
        SceneManager::LoadScene("Demo");
        ASSERT_NE(SceneManager::GetSceneByName("Demo"), nullptr);
    }
    void TearDown() override {
        // The app goes first, while the texture list and the data folders it was set up with still
        // exist; the folders go last.
        app_.reset();
        GfxAssets::Clear();
        data_.reset();
    }
    Bitmap Frame() { return app_->device()->CaptureScreen(); }
    // Largest difference over red, green and blue; alpha is ignored. The subtraction is done in
    // int, so it may go negative before abs: (10, 20, 30) against (12, 15, 30) gives 5.
    static int Diff(Color32 a, Color32 b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }

    std::unique_ptr<ScopedDataRoots> data_;
    std::unique_ptr<Application> app_;
};

TEST_F(DemoSceneTest, KeyPixelsAndReference) {
    app_->Run(120);
    Bitmap img = Frame();
    ASSERT_EQ(img.Width(), 540);
    ASSERT_EQ(img.Height(), 960);
    fs::create_directories(fs::path(MW_BINARY_DIR) / "screenshots");
    // Saved before the pixel checks, so a failed comparison still leaves the picture on disk to
    // look at.
    ASSERT_TRUE(app_->SaveScreenshot((fs::path(MW_BINARY_DIR) / "screenshots" / "demo.png").string()));

    // Picture rows start at the bottom: y = 960 - screen row from the top.
    EXPECT_LE(Diff(img.GetPixel(5, 955), {0xF4, 0xEB, 0xD9, 255}), 2) << "camera background";
    // Screen row 875 from the top becomes y = 85 here.
    Color32 button = img.GetPixel(200, 960 - 875);
    // Compares channels with each other instead of with an exact colour, so small changes of shade
    // pass.
    EXPECT_GT(button.g, button.r + 40) << "the green button";
    Color32 tile = img.GetPixel(69, 960 - 470);
    EXPECT_GT(tile.b, tile.r + 40) << "a blue tile of the scroll view";
    // The title is dark text on the light background somewhere on its row.
    int dark = 0;
    // Each comparison adds 0 or 1, which counts the dark pixels among the 340 on this row.
    for (int x = 100; x < 440; ++x) dark += img.GetPixel(x, 960 - 45).r < 120;
    EXPECT_GT(dark, 20);

    Bitmap ref;
    ASSERT_TRUE(LoadImageFile(std::string(MW_SOURCE_DIR) + "/tests/app_demo/data/demo_ref.png", ref));
    ASSERT_EQ(ref.Width(), img.Width());
    int off = 0;
    // A pixel counts as different when one channel is off by more than 24. For 540 x 960 the limit
    // is 518400 / 100 = 5184, so at most 5183 such pixels pass.
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) off += Diff(img.GetPixel(x, y), ref.GetPixel(x, y)) > 24;
    EXPECT_LT(off, img.Width() * img.Height() / 100) << "more than 1% of the pixels differ from the reference";
}

TEST_F(DemoSceneTest, ButtonTapPulsesThePanel) {
    app_->Run(150);  // the panel has shown itself and idles
    auto* panel = GameObject::Find("Canvas/Panel");
    ASSERT_NE(panel, nullptr);
    auto* animator = panel->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    // The tap is scheduled in engine time, slightly ahead of now, so it falls within the frames
    // stepped below.
    double t = app_->engine().time().time;
    app_->script().Tap(t + 0.02, {270, 960 - 875});
    bool pulsed = false;
    for (int i = 0; i < 10; ++i) {
        app_->Frame();
        // Looked at after each frame and remembered, because the state may have left Pulse again
        // by the last one.
        pulsed = pulsed || animator->GetCurrentStateName() == "Pulse";
    }
    EXPECT_TRUE(pulsed);
}

}  // namespace
