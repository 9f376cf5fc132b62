/*
 * Checks how queued input events turn into per-frame touch, mouse and key state. A test pushes
 * events, or lets an InputScript supply them through Pump, then calls Input::BeginFrame and reads
 * the getters, so each BeginFrame stands for one frame. The Input state is shared by all tests,
 * which is why the fixture resets it around each one.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    static InputEvent Ev(InputEvent::Kind k, Vector2 p, int id = 0) {
        InputEvent e;
        e.kind = k;
        e.position = p;
        e.fingerId = id;
        return e;
    }
};

TEST_F(InputTest, TouchGoesThroughPhasesOneFrameEach) {
    using K = InputEvent::Kind;
    Input::Push(Ev(K::TouchDown, {10, 20}));
    Input::BeginFrame();
    // ASSERT stops the test here if no touch exists, since the checks below read touch 0.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::Push(Ev(K::TouchMove, {15, 20}));
    Input::Push(Ev(K::TouchMove, {18, 24}));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{18, 24}));
    // Both moves fall in one frame, so the delta runs from last frame's position to the newest
    // one: 18 - 10 = 8 and 24 - 20 = 4.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{8, 4}));

    Input::Push(Ev(K::TouchUp, {18, 24}));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TwoFingersAreTrackedApart) {
    using K = InputEvent::Kind;
    Input::Push(Ev(K::TouchDown, {1, 1}, 1));
    Input::Push(Ev(K::TouchDown, {5, 5}, 2));
    Input::BeginFrame();
    Input::Push(Ev(K::TouchCancel, {5, 5}, 2));
    Input::BeginFrame();
    // A cancelled touch still counts for the frame that reports it, so both fingers are listed.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(7).phase, TouchPhase::Began) << "out of range reads as an empty touch";
}

TEST_F(InputTest, BackKeyIsDownForOneFrame) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = KeyCode::Escape;
    Input::Push(e);
    Input::BeginFrame();
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::BeginFrame();
    EXPECT_FALSE(Input::BackPressed());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, ScriptedStrokeReplaysAcrossFrames) {
    InputScript script;
    double end = script.Stroke(0.0, {{0, 0}, {10, 0}, {20, 0}}, 0.1);
    // Three points 0.1 apart land at 0.0, 0.1 and 0.2, and the release follows at 0.3.
    EXPECT_NEAR(end, 0.3, 1e-9);
    std::vector<TouchPhase> phases;
    // Frames 4 and 5 run past the release, so a touch that lingered would add extra phases to the
    // list.
    for (int frame = 0; frame <= 5; ++frame) {
        script.Pump(frame * 0.1);
        Input::BeginFrame();
        if (Input::touchCount()) phases.push_back(Input::GetTouch(0).phase);
    }
    std::vector<TouchPhase> expected = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Ended};
    EXPECT_EQ(phases, expected);
    EXPECT_TRUE(script.Finished());
}

TEST_F(InputTest, TapInOneFrameStillBeginsBeforeEnding) {
    InputScript script;
    script.Tap(0.0, {3, 4});
    // Time 1.0 is already past both the press and the release, yet the first frame must show just
    // the press.
    script.Pump(1.0);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    script.Pump(1.0);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
