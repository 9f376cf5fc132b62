/*
 * Runs one coroutine on a hand-stepped engine and checks that a local file read and a bundle load
 * resume it on different frames. The coroutine reports through a plain struct that the test
 * inspects afterwards, and a final part checks that core errors reach the platform log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ZipMaker.h"
#include "engine/core/CoreLog.h"
#include "engine/core/Engine.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebRequest.h"

namespace {
struct Seen {
    std::string text;
    std::string asset;
    uint64_t textFrame = 0;
    uint64_t assetFrame = 0;
    bool finished = false;
};

// The path and bundle are taken by value so they live in the coroutine across suspensions. The
// struct is a raw pointer and has to outlive the routine.
engine::Routine ReadPackaged(std::string textPath, std::shared_ptr<engine::Bundle> bundle, Seen* seen) {
    auto request = engine::WebRequest::Get(textPath);
    request->SendWebRequest();
    co_await request;
    seen->text = request->Text();
    seen->textFrame = engine::Time::frameCount();
    auto load = bundle->LoadAssetAsync("hello");
    co_await load;
    seen->asset = load->Asset() ? load->Asset()->Text() : "";
    seen->assetFrame = engine::Time::frameCount();
    seen->finished = true;
}
}  // namespace

TEST(PlatformLoop, RoutinesAwaitLocalReadsAndBundleLoadsDrivenByTheFrameLoop) {
    engine::ScopedTempFolder dir;
    std::ofstream(dir / "intro.txt") << "once upon a time";
    auto bundle = engine::Bundle::LoadFromMemory(testzip::Bytes(dir / "b.zip", testzip::SampleBundle()));

    engine::Engine e;
    engine::InstallPlatform(e);
    Seen seen;
    e.StartRoutine(ReadPackaged((dir / "intro.txt").string(), bundle, &seen));
    // The cap of ten steps turns a stalled routine into a failed assertion instead of an endless
    // loop.
    for (int i = 0; i < 10 && !seen.finished; ++i) e.Step(1.0f / 60);
    ASSERT_TRUE(seen.finished);
    EXPECT_EQ(seen.text, "once upon a time");
    EXPECT_EQ(seen.asset, "Hello, bundle");
    EXPECT_GT(seen.assetFrame, seen.textFrame) << "each operation completes on a later frame";

    engine::LogCapture log;
    engine::CoreError("from the core");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"from the core"});
    engine::SetCoreLogSink(nullptr);
}
