/*
 * Checks the stroke containers on their own, without a rig: their JSON form in both directions,
 * access by index, and the choice of the most used colour. The tests build strokes by hand or with
 * a small helper and compare floats exactly, which works because the values chosen have exact
 * binary forms.
 */
#include <gtest/gtest.h>

#include "drawing/Points.h"

using namespace Marrowick;

namespace {
// Points run along the x axis from 0 to count - 1. A count of 0 gives a stroke that has a colour
// but no points.
Points Stroke(int color, int count) {
    Points p;
    p.colorIndex = color;
    for (int i = 0; i < count; ++i) p.AddPoint({static_cast<float>(i), 0});
    return p;
}
}  // namespace

TEST(PointsInfoTest, FileFormHasTheFieldsInOrderAndReadsBack) {
    PointsInfo info;
    info.style = PointsInfo::STYLE::NEW;
    Points s;
    s.colorIndex = 3;
    s.AddPoint({1.5f, -2});
    s.AddPoint({0.25f, 4});
    info.AddPoints(s);
    // An empty stroke is written and read back as an item of its own, so the indices of the others
    // do not shift.
    info.AddPoints(Points{});
    EXPECT_EQ(info.ToJson(), R"({"style":1,"data":[{"points":[{"x":1.5,"y":-2.0},{"x":0.25,"y":4.0}],"colorIndex":3},)"
                             R"({"points":[],"colorIndex":0}]})");

    PointsInfo back;
    ASSERT_TRUE(PointsInfo::FromJson(info.ToJson(), back));
    EXPECT_EQ(back.style, PointsInfo::STYLE::NEW);
    ASSERT_EQ(back.LinesCount(), 2);
    EXPECT_EQ(back.Item(0)->colorIndex, 3);
    EXPECT_EQ(back.Item(0)->Item(1), (engine::Vector2{0.25f, 4}));
    EXPECT_EQ(back.Item(1)->PointsCount(), 0);
}

TEST(PointsInfoTest, AbsentFieldsTakeDefaultsAndMalformedTextIsRefused) {
    PointsInfo info;
    ASSERT_TRUE(PointsInfo::FromJson(R"({"data":[{"points":[{"x":2}]},{}]})", info));
    EXPECT_EQ(info.style, PointsInfo::STYLE::OLD);
    ASSERT_EQ(info.LinesCount(), 2);
    EXPECT_EQ(info.Item(0)->colorIndex, 0);
    EXPECT_EQ(info.Item(0)->Item(0), (engine::Vector2{2, 0}));
    EXPECT_EQ(info.Item(1)->PointsCount(), 0);
    // Parsing replaces what the object held: the two strokes read above are gone afterwards.
    ASSERT_TRUE(PointsInfo::FromJson("{}", info));
    EXPECT_EQ(info.LinesCount(), 0);

    for (const char* bad : {"", "[1,2]", R"({"style":"new"})", R"({"style":7})", R"({"data":{}})",
                            R"({"data":[{"points":[{"x":"1"}]}]})", R"({"data":[{"colorIndex":1.5}]})", "{\"data\":["}) {
        PointsInfo untouched;
        // Filled beforehand, so a parser that wrote into the target before finding the error would
        // be caught.
        untouched.AddPoints(Stroke(9, 1));
        std::string error;
        EXPECT_FALSE(PointsInfo::FromJson(bad, untouched, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(untouched.LinesCount(), 1) << "a refused text leaves the drawing as it was: " << bad;
    }
}

TEST(PointsInfoTest, ItemsOutOfRange) {
    Points p = Stroke(1, 2);
    // A point outside the range reads as (0, 0), which a real point can be too, so callers have to
    // check PointsCount. A stroke outside the range gives null instead.
    EXPECT_EQ(p.Item(-1), (engine::Vector2{0, 0}));
    EXPECT_EQ(p.Item(2), (engine::Vector2{0, 0}));
    PointsInfo info;
    info.AddPoints(p);
    EXPECT_EQ(info.Item(1), nullptr);
    EXPECT_EQ(info.Item(-1), nullptr);
    info.Clear();
    EXPECT_EQ(info.LinesCount(), 0);
    EXPECT_EQ(PointsInfo::ConvertOldPointData({3, 4}), (engine::Vector2{3, 4}));
}

TEST(PointsInfoTest, MostUsedColour) {
    struct Case {
        std::vector<std::pair<int, int>> strokes;  // colour, points
        int defaultIndex, expected;
    };
    // The defaults differ from the colours drawn, so a result shows which rule chose it. In the
    // third case colour 1 wins with 3 + 3 = 6 points against 5.
    const Case cases[] = {
        {{{4, 10}}, 2, 2},                 // one stroke: the default
        {{{1, 10}, {2, 10}}, 7, 1},        // a tie: the first seen
        {{{1, 3}, {2, 5}, {1, 3}}, 7, 1},  // tallies add up per colour
        {{{1, 3}, {2, 5}}, 7, 2},
        {{{1, 0}, {2, 0}}, 6, 6},  // no points at all: the default
        {{}, 5, 5},
    };
    for (const Case& c : cases) {
        PointsInfo info;
        for (auto [color, count] : c.strokes) info.AddPoints(Stroke(color, count));
        EXPECT_EQ(info.GetMostColorIndex(c.defaultIndex), c.expected) << info.ToJson();
    }
}
