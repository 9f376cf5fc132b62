// The drawing module through real touches: one continuous polyline per stroke whatever the
// pointer speed, undo and erase, capture requests, stylus width, the 1024-point cap, replay
// timing, the .points save and the most used colour.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "StageFixture.h"
#include "drawing/Points.h"
#include "drawing/Seams.h"
#include "engine/core/Routine.h"

using namespace Marrowick;
using engine::Vector2;
using engine::Vector3;
namespace fs = std::filesystem;

namespace {
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

using DrawingModuleTest = stage::StageTest;

// The stroke is sampled at three places only, so the test shows that far-apart samples are joined
// into one line and not split into pieces. All points lie within the 6.75 world units the camera
// shows to each side.
TEST_F(DrawingModuleTest, AFastStrokeIsOneContinuousPolylineAndAskForOneCapture) {
    // Three points 6 world units apart, one a frame: a quick flick.
    Stroke({{-6, -3}, {0, 3}, {6, -3}});
    auto lines = ActiveLines();
    ASSERT_EQ(lines.size(), 1u);
    const auto& pos = lines[0]->GetPositions();
    ASSERT_EQ(pos.size(), 3u) << "every sampled point, joined into one line";
    EXPECT_NEAR(pos.front().x, -6, 0.05);
    EXPECT_NEAR(pos.back().x, 6, 0.05);
    EXPECT_GE(lines[0]->numCornerVertices(), 1) << "rounded joins";
    EXPECT_GE(lines[0]->numCapVertices(), 1) << "rounded ends";
    EXPECT_FALSE(lines[0]->GetMesh()->Vertices().empty());
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_GE(captures[0].width, 64);
    EXPECT_EQ(captures[0].width, captures[0].height) << "square capture";
    EXPECT_FALSE(module->isTouchDown);
    // The second number of a pair counts points, not strokes: one stroke of three points gives one
    // entry with 3.
    ASSERT_EQ(module->colorsCount.size(), 1u);
    EXPECT_EQ(module->colorsCount[0].second, 3);
}

TEST_F(DrawingModuleTest, AFingerHeldStillAddsOnePointAndTheCapStopsAt1024) {
    // Four samples at the same place leave one position. The line is still active, so a tap counts
    // as a stroke.
    Stroke({{1, 1}, {1, 1}, {1, 1}, {1, 1}});
    ASSERT_EQ(ActiveLines().size(), 1u);
    EXPECT_EQ(ActiveLines()[0]->positionCount(), 1);

    // Simplification is switched off so that the number of positions reflects the cap alone.
    module->simplifyLine = false;
    std::vector<Vector2> many;
    // Neighbours alternate between y 0 and 0.5, so none repeats the one before. The last x is -6 +
    // 1099 * 0.0108, about 5.87, which is still on the screen; the 76 points past the cap are the
    // ones that go.
    for (int i = 0; i < 1100; ++i) many.push_back({-6 + i * 0.0108f, static_cast<float>(i % 2) * 0.5f});
    Stroke(many);
    auto lines = ActiveLines();
    // The single-point stroke from above is still on the board, so the long one is at index 1.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]->positionCount(), DrawingModule::MAXIMUM_POINTS);
}

TEST_F(DrawingModuleTest, UndoTakesTheLastStrokeBackAndEraseAllClearsEverything) {
    save.SetColor(0);
    Stroke({{-5, 0}, {-4, 1}});
    save.SetColor(1);
    Stroke({{0, 0}, {1, 1}});  // starts exactly at the world origin
    Stroke({{5, 5}, {6, 6}});
    ASSERT_EQ(ActiveLines().size(), 3u);
    EXPECT_EQ(ActiveLines()[1]->positionCount(), 2) << "a first point at the origin is kept";
    // The bounds lists hold one entry per stroke, and entry 1 covers the first two strokes
    // together. Undo has to bring the list back to exactly this entry.
    const Vector2 maxAfterTwo = module->maxVectors[1];

    // The argument chooses the extent: false takes back the last stroke, true clears the board.
    // The call goes to the record, and the module is checked to see that it follows.
    record->OnEraseEvent(false);  // the record's undo: the board follows
    EXPECT_EQ(ActiveLines().size(), 2u);
    ASSERT_EQ(module->maxVectors.size(), 2u);
    EXPECT_EQ(module->maxVectors.back(), maxAfterTwo) << "bounds of the first two strokes";
    EXPECT_EQ(module->colorList, (std::vector<int>{0, 1}));
    EXPECT_EQ(module->sortOrder, 2);
    int tally = 0;
    for (auto& [id, n] : module->colorsCount) tally += n;
    // Three strokes of two points make 6. Undo shortens the lines, bounds and colour list but
    // leaves this tally alone, so code that needs the colours of the remaining strokes cannot rely
    // on it.
    EXPECT_EQ(tally, 6) << "the undone stroke still counts";

    record->OnEraseEvent(true);
    EXPECT_TRUE(ActiveLines().empty());
    EXPECT_TRUE(module->colorList.empty());
    EXPECT_TRUE(module->minVectors.empty());
    EXPECT_TRUE(module->colorsCount.empty());
    EXPECT_EQ(module->sortOrder, 0);
    record->OnEraseEvent(false);  // nothing left to undo
    // An undo on an empty board must not push the sort order below zero.
    EXPECT_EQ(module->sortOrder, 0);
}

TEST_F(DrawingModuleTest, MostUsedColourTiesGoToTheFirstUsedAndNoneFallsBackToTheSelection) {
    save.SetColor(4);
    // Nothing has been drawn yet, so the tally is empty and the selected colour 4 is the answer.
    EXPECT_EQ(module->GetMostUsedColorID(), 4);
    // Colours 3 and 1 both have 5 points; 3 comes first in the list and wins, although its id is
    // the larger one.
    module->colorsCount = {{3, 5}, {1, 5}, {2, 4}};
    EXPECT_EQ(module->GetMostUsedColorID(), 3);
    // Entries with a count of 0 are treated like no entries, so the selection is used again.
    module->colorsCount = {{3, 0}, {1, 0}};
    EXPECT_EQ(module->GetMostUsedColorID(), 4);
    module->colorsCount = {{3, 2}, {1, 7}};
    EXPECT_EQ(module->GetMostUsedColorID(), 1);
}

TEST_F(DrawingModuleTest, AStylusAtFullPressureIsThreeTimesWideAfterItsFirstPoint) {
    // The four points lie on one straight line, where simplification would remove the inner ones
    // and leave no width to sample at the second point.
    module->simplifyLine = false;
    Stroke({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, engine::TouchType::Stylus);
    auto lines = ActiveLines();
    ASSERT_EQ(lines.size(), 1u);
    const auto& curve = lines[0]->widthCurve();
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 0.1f);
    // The curve runs from 0 to 1 over the stroke, so with four points the second sits at 1/3. The
    // first point keeps the plain width 0.1 and the later ones get 0.3.
    EXPECT_NEAR(curve.Evaluate(1.0f / 3), 0.3f, 1e-4);
    EXPECT_NEAR(curve.Evaluate(1), 0.3f, 1e-4);
}

// In the first case the box of 200 x 80 grows by 10 on each side to 220 x 100, and the longer side
// gives a square of 220. Its x is 100 - 10 = 90 and its y is the centre 340 - 110 = 230. At a
// screen edge the result may stop being square: the last case gives 100 x 120, so callers must not
// assume equal sides.
TEST(DrawingBoundary, SquareAroundTheDrawingWithTheLineMarginClampedToTheScreen) {
    struct Case {
        Vector2 a, b;
        engine::Rect want;
    } cases[] = {
        // 200 x 80 pixels, lineWidth 0.1: margin 10, a 220 square centred vertically.
        {{100, 300}, {300, 380}, {90, 230, 220, 220}},
        // A tall drawing centres horizontally.
        {{500, 100}, {540, 400}, {360, 90, 320, 320}},
        // Past the bottom-left corner: clamped at 0.
        {{-50, -50}, {100, 100}, {0, 0, 120, 120}},
        // Past the top-right corner: cut to the screen.
        {{1000, 1800}, {1080, 1920}, {970, 1790, 100, 120}},
    };
    for (const auto& c : cases) {
        engine::Rect r = DrawingModule::BoundaryFor(c.a, c.b, 0.1f, 1080, 1920);
        EXPECT_FLOAT_EQ(r.x, c.want.x) << c.a.x << "," << c.a.y;
        EXPECT_FLOAT_EQ(r.y, c.want.y) << c.a.x << "," << c.a.y;
        EXPECT_FLOAT_EQ(r.width, c.want.width) << c.a.x << "," << c.a.y;
        EXPECT_FLOAT_EQ(r.height, c.want.height) << c.a.x << "," << c.a.y;
    }
}

TEST(DrawingSimplify, CollinearPointsGoCornersStay) {
    // The second point is 0.001 off the straight line from the first to the third, well below the
    // tolerance of 0.02, so it goes. The points at y 1 and 2 are less than 0.01 off the line to
    // the last point and go too. What stays is both ends and the corner at (2, 0).
    std::vector<Vector3> line{{0, 0, 0}, {1, 0.001f, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {2.01f, 3, 0}};
    auto out = SimplifyLine(line, 0.02f);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1], (Vector3{2, 0, 0}));
    // Two points are both ends, so even a large tolerance removes neither.
    EXPECT_EQ(SimplifyLine({{0, 0, 0}, {1, 1, 0}}, 0.5f).size(), 2u);
    // A stroke that comes back on itself keeps its far end.
    auto back = SimplifyLine({{0, 0, 0}, {5, 0, 0}, {0, 0.001f, 0}}, 0.02f);
    // The ends are 0.001 apart while the middle point is 5 away from them, so it has to stay. A
    // method that treated nearly equal ends as a line without length could lose it.
    EXPECT_EQ(back.size(), 3u);
}

TEST_F(DrawingModuleTest, AReplayAddsOnePointAFrameInTheStrokesOwnColours) {
    PointsInfo drawing;
    drawing.data.resize(2);
    drawing.data[0].points = {{0, 0}, {1, 0}, {2, 0}};
    drawing.data[0].colorIndex = 3;
    drawing.data[1].points = {{0, 1}, {1, 1}};
    drawing.data[1].colorIndex = 1;
    module->OnAutoDrawEventRaise(&drawing);
    int frames = 0;
    // The limit of 20 frames turns a replay that never finishes into a failed count instead of a
    // hanging test.
    while (module->IsReplaying() && frames < 20) {
        app->Frame();
        ++frames;
    }
    // Three points and two points at one a frame make 5, so no frame is spent on the change from
    // one stroke to the next.
    EXPECT_EQ(frames, 5);
    auto lines = ActiveLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->positionCount(), 3);
    EXPECT_EQ(lines[1]->positionCount(), 2);
    EXPECT_EQ(lines[0]->startColor(), shop.GetColorItemFromColorID(3)->color);
    EXPECT_EQ(lines[1]->startColor(), shop.GetColorItemFromColorID(1)->color);

    // An id no colour has draws in the first picker colour, not in nothing.
    drawing.data[0].colorIndex = 987;
    module->OnAutoDrawEventRaise(&drawing);
    // The drawing still has 5 points, so 8 frames are enough for the whole replay.
    Frames(8);
    EXPECT_EQ(ActiveLines()[0]->startColor(), shop.GetColorItemFromPickerIndex(0)->color);
}

TEST_F(DrawingModuleTest, APreparedDrawingReplaysInOneColourAndALateAnswerIsDropped) {
    // Keeps the answer callbacks instead of calling them, so the test decides when and in which
    // order the answers arrive.
    std::vector<std::function<void(const std::string&)>> pending;
    Seams::SetDrawingSource([&](const std::string& key, std::function<void(const std::string&)> done) {
        // The source is asked by key: "Alarm Clock" arrives in lower case with an underscore.
        EXPECT_EQ(key, "alarm_clock");
        pending.push_back(std::move(done));
    });
    const std::string text = R"({"style":1,"data":[{"points":[{"x":0,"y":0},{"x":1,"y":1}],"colorIndex":0},)"
                             R"({"points":[{"x":2,"y":2},{"x":3,"y":2}],"colorIndex":1}]})";
    module->OnOtherDrawEventRaise("Alarm Clock");
    // The second request replaces the first, although both ask for the same drawing. An answer is
    // matched to its request, not to the item's name.
    module->OnOtherDrawEventRaise("Alarm Clock");
    ASSERT_EQ(pending.size(), 2u);
    pending[0](text);  // answer to the superseded request
    EXPECT_FALSE(module->IsReplaying());
    pending[1](text);
    // Four points need four frames; the rest is slack.
    Frames(6);
    auto lines = ActiveLines();
    ASSERT_EQ(lines.size(), 2u);
    // The text gives the two strokes the colour indices 0 and 1, so equal colours show that these
    // are ignored for a prepared drawing.
    EXPECT_EQ(lines[0]->startColor(), lines[1]->startColor()) << "one random colour for the whole drawing";
    pending.clear();
    module->OnOtherDrawEventRaise("Alarm Clock");
    // An erase withdraws the open request as well as the lines. Without that, the drawing would
    // appear on a board the player had just cleared.
    module->EraseButtonPressed(true);
    pending[0](text);  // arrives after an erase: nothing drawn, now or in the frames after
    EXPECT_FALSE(module->IsReplaying());
    Frames(6);
    EXPECT_TRUE(ActiveLines().empty());
    // The source holds a reference to the local list above, so it has to be removed before the
    // test returns.
    Seams::SetDrawingSource(nullptr);
}

// The end of an attempt as the win raises it: the record writes once, the board freezes.
TEST_F(DrawingModuleTest, TheEndOfTheLevelWritesTheShownStrokesOnceAndFreezesTheBoard) {
    int writes = 0;
    round.gameData = nullptr;  // colour map writes are not counted here
    save.SetColor(3);
    Stroke({{-2, 0}, {0, 2}, {2, 0}});
    save.SetColor(1);
    Stroke({{0, -3}, {0, -2}});
    save.SetColor(5);
    Stroke({{-4, -4}, {-3, -4}, {-2, -4}, {-1, -4}, {0, -4}, {1, -4}});  // the most points...
    record->OnEraseEvent(false);                                         // ...taken back
    ASSERT_EQ(ActiveLines().size(), 2u);
    const fs::path file = roots->Persistent() / "alarm_clock.points";
    // Deletes the file each time it is seen, so a second writer would create it anew and be
    // counted. Checking only at the end could not tell one write from two.
    const auto watch = [&] {
        if (fs::exists(file)) ++writes, fs::remove(file);
    };
    record->OnEndSession(true);
    watch();
    module->OnEndResult(true);
    watch();
    EXPECT_EQ(writes, 1) << "one writer";
    // The undone stroke had 6 points of colour 5 and would win in the module's own tally, which
    // keeps undone strokes. The stored colour must come from what is left: 3 points of colour 3
    // against 2 of colour 1.
    EXPECT_EQ(round.GetItemColor("alarm_clock"), 3) << "the undone stroke's colour does not win";

    // What was saved is what the board showed.
    record->SetEnabled(false);
    // Switching the record off and on starts it afresh after the attempt that has just ended.
    record->SetEnabled(true);
    save.SetColor(3);
    // Index 1 is "apple", so the second drawing goes to a file of its own.
    round.SetLevel(1);
    Stroke({{-2, 0}, {0, 2}, {2, 0}});
    Stroke({{0, -3}, {0, -2}});
    std::vector<std::vector<Vector3>> shown;
    // The positions are copied before the level ends, so the comparison does not depend on what
    // the end does to the lines.
    for (auto* l : ActiveLines()) shown.push_back(l->GetPositions());
    record->OnEndSession(true);
    module->OnEndResult(true);
    PointsInfo saved;
    ASSERT_TRUE(PointsInfo::FromJson(ReadFile(roots->Persistent() / "apple.points"), saved));
    ASSERT_EQ(saved.LinesCount(), static_cast<int>(shown.size()));
    for (size_t i = 0; i < shown.size(); ++i) {
        ASSERT_FALSE(shown[i].empty());
        // Saved points have no z, so x and y are compared, at both ends of each stroke.
        EXPECT_EQ(saved.data[i].Item(0), (Vector2{shown[i].front().x, shown[i].front().y}));
        EXPECT_EQ(saved.data[i].Item(saved.data[i].PointsCount() - 1), (Vector2{shown[i].back().x, shown[i].back().y}));
    }
    for (const fs::directory_entry& e : fs::directory_iterator(roots->Persistent()))
        EXPECT_EQ(e.path().extension().string().find("tmp"), std::string::npos) << "no temporary file left";

    // Frozen: the board keeps the won drawing, touches and captures are ignored until enabled again.
    captures.clear();
    Stroke({{4, 4}, {5, 5}});
    EXPECT_EQ(ActiveLines().size(), 2u);
    EXPECT_TRUE(captures.empty());
    module->SetEnabled(false);
    EXPECT_TRUE(ActiveLines().empty()) << "disabling erases";
    // An enabled module shows what the record holds, so the record is emptied first. Otherwise the
    // old strokes would be back and the count below would not be 1.
    record->Clear();
    module->SetEnabled(true);
    Stroke({{4, 4}, {5, 5}});
    EXPECT_EQ(ActiveLines().size(), 1u);
}

TEST_F(DrawingModuleTest, SavingRefusesUnsafeNamesAndReportsAFailedWrite) {
    int errors = 0;
    // Counts how often the storage channel is raised; the running total is compared after each
    // save.
    Marrowick::ListenAtRunTime<Marrowick::BasicEventListener>(module, &storageError, [&] { ++errors; });
    Stroke({{0, 0}, {1, 1}});
    module->SavePointsInfoToFile("../escape");
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(fs::exists(roots->Persistent().parent_path() / "escape.points"));
    // A folder of the same name makes the write fail without any need for file permissions, which
    // differ between platforms.
    fs::create_directories(roots->Persistent() / "blocked.points");  // a folder where the file should go
    module->SavePointsInfoToFile("blocked");
    EXPECT_EQ(errors, 2);
    module->EraseButtonPressed(true);
    module->SavePointsInfoToFile("empty");
    EXPECT_FALSE(fs::exists(roots->Persistent() / "empty.points")) << "no strokes, no file";
    // An empty board is not a failure: it neither writes a file nor raises the channel.
    EXPECT_EQ(errors, 2);
}
