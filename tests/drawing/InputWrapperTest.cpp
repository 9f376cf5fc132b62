/*
 * Feeds touch events into the static input state and checks the phases and positions the wrapper
 * reports for them. Pushed events take effect at the next BeginFrame, so each step pushes one
 * event, begins a frame and then looks.
 */
#include <gtest/gtest.h>

#include "drawing/InputWrapper.h"
#include "engine/input/Input.h"

using engine::Input;
using engine::InputEvent;
using Marrowick::InputWrapper;

TEST(InputWrapperTest, TouchPhasesAndPositions) {
    Input::Reset();
    EXPECT_FALSE(InputWrapper::IsTouchOnScreen(0));
    EXPECT_FALSE(InputWrapper::GetTouchDown(0));
    EXPECT_FALSE(InputWrapper::GetTouchUp(0));
    EXPECT_FALSE(InputWrapper::IsPointerOverUiObject(0));

    Input::Push({InputEvent::Kind::TouchDown, 0, {100, 200}});
    Input::BeginFrame();
    EXPECT_TRUE(InputWrapper::IsTouchOnScreen(3)) << "the index is not used";
    EXPECT_TRUE(InputWrapper::GetTouchDown(0));
    EXPECT_FALSE(InputWrapper::GetTouchDown(1)) << "no such touch";
    EXPECT_EQ(InputWrapper::GetTouchPosition(0), (engine::Vector3{100, 200, 0}));
    EXPECT_FALSE(InputWrapper::IsPointerOverUiObject(0)) << "no event system";

    // A touch counts as down only in the frame in which it lands; after a move it is neither down
    // nor up.
    Input::Push({InputEvent::Kind::TouchMove, 0, {110, 220}});
    Input::BeginFrame();
    EXPECT_FALSE(InputWrapper::GetTouchDown(0));
    EXPECT_FALSE(InputWrapper::GetTouchUp(0));
    EXPECT_EQ(InputWrapper::GetTouchPosition(0), (engine::Vector3{110, 220, 0}));

    Input::Push({InputEvent::Kind::TouchCancel, 0, {110, 220}});
    Input::BeginFrame();
    EXPECT_TRUE(InputWrapper::GetTouchUp(0)) << "a cancelled touch counts as lifted";
    // The state is shared by the whole process, so no touch is left for the next test.
    Input::Reset();
}
