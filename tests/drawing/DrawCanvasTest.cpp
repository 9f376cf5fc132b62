/*
 * Checks the drawing canvas at two levels. The first tests call static functions with plain
 * numbers: the square crop around a drawing and the places where a stroke is stamped. The rest use
 * a rig with a real canvas, where Draw adds stamps, Frames renders them and pixels are read back
 * at world positions. Colour is set before Draw, and stamps stay on the canvas until ClearImage.
 */
#include <gtest/gtest.h>

#include <limits>

#include "DrawingFixture.h"
#include "drawing/DrawCanvas.h"
#include "drawing/DrawController.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Log.h"

using AIGuessing::DrawCanvas;
using engine::Rect;
using engine::Vector2;

TEST(DrawCanvasRectTest, SquareCropAroundScreenBounds) {
    struct Case {
        Vector2 screen, min, max;
        Rect expected;
    };
    // The numbers fit these steps: scale the screen to 768 high and centre it in 768, move left
    // and down by 10, add 40 to the width and 20 to the height, then widen the shorter side about
    // its middle. First case: scale 0.5 gives 208, 190 and 140 x 70; squaring adds 70 to the
    // height and takes 35 from y, giving 155.
    const Case cases[] = {
        {{864, 1536}, {100, 400}, {300, 500}, {208, 155, 140, 140}},   // wider than high
        {{1080, 1920}, {400, 300}, {450, 900}, {218, 110, 260, 260}},  // higher than wide
        {{1080, 1920}, {540, 20}, {560, 400}, {312, -2, 172, 172}},    // near the bottom: y stays negative
        {{1080, 1920}, {100, 10}, {800, 20}, {198, 0, 320, 320}},      // squared downwards, clamped at 0
        {{1080, 1920}, {500, 500}, {600, 650}, {358, 190, 80, 80}},    // already square
    };
    for (const Case& c : cases) {
        Rect r = DrawCanvas::GenerateRect(c.min, c.max, c.screen.x, c.screen.y);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.min.x << "," << c.min.y;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.min.x << "," << c.min.y;
        EXPECT_EQ(r.width, c.expected.width) << c.min.x << "," << c.min.y;
        EXPECT_EQ(r.height, c.expected.height) << c.min.x << "," << c.min.y;
    }
}

// The segment is cut into the fewest equal parts no longer than the limit, with a stamp at the end
// of each. For 1.2 and 0.5 that is 2.4, rounded up to 3 parts of 0.4. A segment of no length still
// gives one stamp.
TEST(DrawCanvasRectTest, StampsAtMostMaxBrushDistanceApartEndingAtTheEnd) {
    struct Case {
        Vector2 from, to;
        std::vector<Vector2> stamps;
    };
    const Case cases[] = {
        {{0, 0}, {0.3f, 0}, {{0.3f, 0}}},                        // short: one stamp at the end
        {{0, 0}, {1.2f, 0}, {{0.4f, 0}, {0.8f, 0}, {1.2f, 0}}},  // thirds, the start not again
        {{2, 2}, {2, 2}, {{2, 2}}},                              // a dot
        {{0, 0}, {0, 0.5f}, {{0, 0.5f}}},                        // exactly the limit
        {{1, 1}, {1, 0.49f}, {{1, 0.745f}, {1, 0.49f}}},         // just above: two
    };
    for (const Case& c : cases) {
        auto got = DrawCanvas::StampPositions(c.from, c.to, 0.5f);
        ASSERT_EQ(got.size(), c.stamps.size()) << c.to.x << "," << c.to.y;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.stamps[i].x, 1e-5);
            EXPECT_NEAR(got[i].y, c.stamps[i].y, 1e-5);
        }
        // Compared exactly, unlike the points before it: the last stamp must be the end point
        // itself, without rounding error.
        EXPECT_EQ(got.back(), c.to);
    }
}

TEST(DrawCanvasRectTest, StampsPerSegmentAreBoundedAndNonFinitePointsGiveNone) {
    // Squaring 1e30 or 3e38 overflows a float, yet the count must still stop at the limit and the
    // last stamp must be the finite end point.
    for (float far : {1e6f, 1e30f, 3e38f}) {
        auto got = DrawCanvas::StampPositions({0, 0}, {far, 0}, 0.5f);
        ASSERT_EQ(got.size(), static_cast<size_t>(DrawCanvas::MAX_STAMPS_PER_SEGMENT)) << far;
        EXPECT_EQ(got.back(), (Vector2{far, 0}));
    }
    // A tiny spacing reaches the same limit as a huge distance, as both ask for far too many
    // parts.
    EXPECT_EQ(DrawCanvas::StampPositions({0, 0}, {1, 0}, 1e-30f).size(),
              static_cast<size_t>(DrawCanvas::MAX_STAMPS_PER_SEGMENT));
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(DrawCanvas::StampPositions({0, 0}, {inf, 0}, 0.5f).empty());
    EXPECT_TRUE(DrawCanvas::StampPositions({nan, 0}, {1, 0}, 0.5f).empty());
}

class DrawCanvasTest : public drawtest::RigTest {
protected:
    // World (0, 0) is pixel (384, 384), so (-3, 2) is read at (288, 448). The point must lie
    // within 12 units of the centre on both axes.
    engine::Color32 CanvasPixelAtWorld(Vector2 w) {
        // 768 px over 24 world units, centred: 32 px per unit.
        engine::Bitmap img = rig->canvas()->CanvasTexture()->ReadBitmap();
        return img.GetPixel(static_cast<int>(384 + w.x * 32), static_cast<int>(384 + w.y * 32));
    }
};

TEST_F(DrawCanvasTest, StampsAccumulateAcrossFramesUntilCleared) {
    DrawCanvas* canvas = rig->canvas();
    EXPECT_EQ(canvas->canvasCol, 768);
    EXPECT_EQ(canvas->canvasRow, 768);
    EXPECT_EQ(canvas->brushMaterial->IsKeywordEnabled("HAS_MASK"), true);
    canvas->SetColorInfo({0, 0, 0, 1}, nullptr);
    canvas->Draw({-3, 2, 0}, {-3, 2, 0});
    rig->Frames(1);
    canvas->SetColorInfo({0, 0, 1, 1}, nullptr);
    canvas->Draw({4, -1, 0}, {5, -1, 0});  // 1 brush unit: 2 stamps
    // The second frame has no new Draw, so it must neither add stamps nor lose the ones already
    // there. The total is one dot plus two.
    rig->Frames(2);
    EXPECT_EQ(canvas->StampCount(), 3);
    EXPECT_EQ(CanvasPixelAtWorld({-3, 2}), (engine::Color32{0, 0, 0, 255})) << "the first frame's stamp is kept";
    EXPECT_EQ(CanvasPixelAtWorld({4.5f, -1}), (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(CanvasPixelAtWorld({0, 0}), (engine::Color32{255, 255, 255, 255}));
    EXPECT_EQ(CanvasPixelAtWorld({-3, 2.5f}), (engine::Color32{255, 255, 255, 255})) << "the brush is 0.5 units wide";

    canvas->ClearImage();
    EXPECT_EQ(CanvasPixelAtWorld({-3, 2}), (engine::Color32{255, 255, 255, 255}));
}

TEST_F(DrawCanvasTest, TexturedColourPaintsTheMaskColourAndGivesTheDisplayItsTexture) {
    DrawCanvas* canvas = rig->canvas();
    auto display = engine::Material::Create("Drawing/CanvasDisplay");
    canvas->drawCanvasMaterial = display;
    auto pattern = engine::Texture2D::Solid({10, 20, 30, 255});
    canvas->SetColorInfo({1, 0, 0, 1}, pattern);
    canvas->Draw({1, 1, 0}, {1, 1, 0});
    rig->Frames(1);
    // Green, although red was passed in: with a texture set, the canvas holds a mask colour and
    // the pattern itself goes to the display material.
    EXPECT_EQ(CanvasPixelAtWorld({1, 1}), (engine::Color32{0, 255, 0, 255}));
    EXPECT_EQ(display->GetTexture("_BrushTex"), pattern);
    // A plain colour afterwards paints itself.
    canvas->SetColorInfo({1, 0, 0, 1}, nullptr);
    canvas->Draw({-1, -1, 0}, {-1, -1, 0});
    rig->Frames(1);
    EXPECT_EQ(CanvasPixelAtWorld({-1, -1}), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(CanvasPixelAtWorld({1, 1}), (engine::Color32{0, 255, 0, 255}));
}

TEST_F(DrawCanvasTest, BrushSizeScalesTheStampSpacingNotThePlace) {
    DrawCanvas* canvas = rig->canvas();
    canvas->brushSize = 2;
    // Init has to run again after brushSize changes, because the camera's size is worked out from
    // it.
    canvas->Init();  // camera half-height 12 / 2
    canvas->SetColorInfo({0, 0, 0, 1}, nullptr);
    const long before = canvas->StampCount();
    // Two world units are one brush unit at size 2. With a limit of 0.5 brush units that gives two
    // stamps, where size 1 would give four.
    canvas->Draw({0, 0, 0}, {2, 0, 0});  // 1 brush unit: 2 stamps
    rig->Frames(1);
    EXPECT_EQ(canvas->StampCount() - before, 2);
    EXPECT_EQ(CanvasPixelAtWorld({2, 0}), (engine::Color32{0, 0, 0, 255})) << "the world point lands where it did";
}

TEST_F(DrawCanvasTest, SegmentsFarOffTheCanvasAreRefusedAndLogged) {
    DrawCanvas* canvas = rig->canvas();
    const long before = canvas->StampCount();
    engine::LogCapture log;
    canvas->Draw({0, 0, 0}, {1e6f, 0, 0});
    canvas->Draw({1e30f, 1e30f, 0}, {0, 0, 0});
    canvas->Draw({0, std::numeric_limits<float>::quiet_NaN(), 0}, {0, 0, 0});
    EXPECT_EQ(canvas->StampCount(), before);
    // One line for each refused segment: an end too far out, a start too far out, and a coordinate
    // that is not a number.
    EXPECT_EQ(log.Lines().size(), 3u);
    canvas->Draw({-DrawCanvas::MAX_COORDINATE, 0, 0}, {DrawCanvas::MAX_COORDINATE, 0, 0});
    // 400 stamps at 0.5 units cover 200 units, 100 to each side. The count is right without a
    // rendered frame, so Draw itself adds to it.
    EXPECT_EQ(canvas->StampCount() - before, 400) << "the widest segment allowed keeps its spacing";
}
