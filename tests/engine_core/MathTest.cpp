/*
 * Checks the edges of rectangle containment, the conversion of float colours to bytes, and vector
 * distance.
 */
#include <gtest/gtest.h>
#include "engine/core/Math.h"

using engine::Rect;
using engine::Vector2;

TEST(Math, RectContainsIsHalfOpen) {
    Rect r(0, 0, 64, 64);
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_TRUE(r.Contains({63.9f, 63.9f}));
    EXPECT_FALSE(r.Contains({64, 10}));
    EXPECT_FALSE(r.Contains({10, -0.1f}));
}

TEST(Math, Color32RoundsAndClamps) {
    auto c = engine::Color32::From({0.5f, 1.5f, -1.0f, 1.0f});
    // 0.5 x 255 = 127.5 rounds up to 128.
    EXPECT_EQ(c.r, 128);
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.b, 0);
    EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5.0f);
}
