/*
 * Drives the drawing controller inside a test rig and checks what comes out: recorded strokes,
 * canvas stamps, bounds, the crop, guess requests, saved files, replays and sounds. Stroke plays
 * touches through the rig over several frames, while Finger builds events that go straight to the
 * controller's handlers, which lets two fingers interleave. A listener on the guess event counts
 * the requests and remembers the latest image. Guesses are limited to one a second, so tests let
 * frames pass between strokes when the next guess must not be held back. Static state such as the
 * language, the drawing source and the active audio system outlives a test and has to be put back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DrawingFixture.h"
#include "drawing/DrawCanvas.h"
#include "drawing/DrawController.h"
#include "drawing/DrawingData.h"
#include "drawing/DrawingFiles.h"
#include "drawing/Seams.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "progress/RoundInfo.h"
#include "progress/SaveGameData.h"
#include "progress/ServiceHooks.h"
#include "core/GameSettings.h"
#include "core/events/EventListener.h"
#include "core/LocalizedTexts.h"
#include "ui/SoundSystem.h"

using namespace Marrowick;
using engine::Vector2;

namespace {

class DrawControllerTest : public drawtest::RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the lines below would run on a rig that may not be there.
        if (HasFatalFailure()) return;
        c = rig->controller();
        // The tests read results from these two members: how often a guess was asked for, and the
        // image of the last request. The pointer is borrowed and moves on with the next request,
        // so a test that compares images later has to copy the bitmap first.
        rig->hub()->StartGuessingEvent.Add(this, "count", [this](engine::Texture2D* image) {
            ++requests;
            lastImage = image;
        });
    }
    void TearDown() override {
        // The drawing source is static and may hold a lambda that captures a test's locals by
        // reference. Dropping it here keeps a later test from calling into a stack frame that is
        // gone.
        Seams::SetDrawingSource(nullptr);
        RigTest::TearDown();
    }
    // A stroke through world points, as touches.
    void Stroke(std::vector<Vector2> world) {
        PointsInfo d;
        Points s;
        s.points = std::move(world);
        d.AddPoints(s);
        rig->PlayTouches(d, false);
    }
    // A pointer event of one finger at a world point, as the event system hands it over.
    static engine::PointerEventData Finger(int id, Vector2 world) {
        engine::PointerEventData e;
        e.pointerId = id;
        // Press and current raycast get the same point, so a handler reads the same position from
        // either one. To move a finger, a test builds a new event with the same id.
        e.pointerPressRaycast.worldPosition = e.pointerCurrentRaycast.worldPosition = {world.x, world.y, 0};
        return e;
    }
    DrawController* c = nullptr;
    int requests = 0;
    engine::Texture2D* lastImage = nullptr;
};

}  // namespace

TEST_F(DrawControllerTest, TapRecordsTwoSamplesAtOnePlaceAndPaintsADot) {
    // The stamp count runs on over the canvas's life, so tests take it before the stroke and
    // compare the difference.
    const long before = rig->canvas()->StampCount();
    Stroke({{2, 3}});
    ASSERT_EQ(c->linesData.LinesCount(), 1);
    const Points& s = *c->linesData.Item(0);
    ASSERT_EQ(s.PointsCount(), 2);
    EXPECT_NEAR(s.Item(0).x, 2, 1e-3);
    EXPECT_NEAR(s.Item(0).y, 3, 1e-3);
    EXPECT_EQ(s.Item(0), s.Item(1));
    EXPECT_EQ(rig->canvas()->StampCount() - before, 2) << "down and up stamp the same place";
    EXPECT_EQ(c->linesData.style, PointsInfo::STYLE::NEW);
    EXPECT_FALSE(c->isDrawing);
    EXPECT_EQ(requests, 1);
    ASSERT_NE(lastImage, nullptr);
    EXPECT_EQ(lastImage->Width(), 64);
    EXPECT_EQ(lastImage->Format(), engine::TextureFormat::R8);
}

TEST_F(DrawControllerTest, DragPaintsSegmentsAndTracksTheBounds) {
    Stroke({{-2, -1}, {-1, -1}, {0, 0}, {3, 2}});
    const Points& s = *c->linesData.Item(0);
    EXPECT_GE(s.PointsCount(), 4);
    EXPECT_NEAR(c->minVector.x, -2, 1e-3);
    EXPECT_NEAR(c->minVector.y, -1, 1e-3);
    EXPECT_NEAR(c->maxVector.x, 3, 1e-3);
    EXPECT_NEAR(c->maxVector.y, 2, 1e-3);
    // The crop covers the drawing: 5 x 3 world units = 160 x 96 canvas px, widened and squared.
    ASSERT_TRUE(c->cachedTexture);
    EXPECT_EQ(c->cachedTexture->Format(), engine::TextureFormat::RGB24);
    // The longer side decides: 5 units at 32 px are 160 px, plus 40 px makes 200. The 96 px side
    // is brought up to the same 200, which keeps the crop square.
    EXPECT_EQ(c->cachedTexture->Width(), 200);
    EXPECT_EQ(c->cachedTexture->Height(), 200);
    // Something of the stroke reaches the 64 x 64 image.
    int ink = 0;
    // Paper is 255, so even the faint grey left by scaling the crop down to 64 x 64 counts as ink
    // here.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) ink += lastImage->GetPixel(x, y).r < 255;
    EXPECT_GT(ink, 20);
}

TEST_F(DrawControllerTest, OneGuessPerSecond) {
    // Each tap ends at a known time; frames are 1/60 s.
    Stroke({{0.5f, 0.5f}});
    EXPECT_EQ(requests, 1);
    // The idle waits of 25 and 30 frames add up to 55/60 s, about 0.92 s. The frames in which the
    // strokes themselves are played carry the third one past the full second, so shortening either
    // wait can break the last expectation on requests.
    rig->Frames(25);  // ~0.5 s later
    Stroke({{1.5f, 0.5f}});
    EXPECT_EQ(requests, 1) << "inside the second: no guess";
    rig->Frames(30);  // ~1.2 s after the first
    Stroke({{2.5f, 0.5f}});
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(c->linesData.LinesCount(), 3);
    EXPECT_NEAR(c->maxVector.x, 2.5f, 1e-3) << "the guess covers all three strokes";
    EXPECT_EQ(c->cachedTexture->Width(), 104) << "2 world units wide: 64 px + 40";
}

TEST_F(DrawControllerTest, PointerUpOutsideTheAreaKeepsTheStrokeWithoutItsLastPoint) {
    // Leave the screen's drawing area through a UI object in front (world x = 5.5 is screen
    // x 1035): the area gets an exit, the up is not inside.
    auto* blocker = engine::GameObject::Create("Blocker");
    // Centred on x = 6 and 2 wide, the box covers x from 5 to 7, so touches at x = 6 hit it while
    // those up to x = 3 still reach the drawing area. It stays in place for the second stroke too.
    auto* box = blocker->AddComponent<engine::BoxCollider2D>();
    box->size = {2, 30};
    blocker->transform()->SetPosition({6, 0, 0});
    Stroke({{0.5f, 0.5f}, {1, 0.5f}, {2, 0.5f}, {6, 0.5f}});
    ASSERT_EQ(c->linesData.LinesCount(), 1);
    const Points& s = *c->linesData.Item(0);
    EXPECT_NEAR(s.Item(s.PointsCount() - 1).x, 2, 1e-3) << "no sample from outside";
    EXPECT_LT(c->maxVector.x, 2.01f);

    // Out and back in during one press: drawing resumes from the last point inside.
    const long before = rig->canvas()->StampCount();
    // The counts fit one stamp per started half unit: 1.7 units give 4, 0.8 gives 2 and 1.2 gives
    // 3. With the dot at the down and the stamp at the up that is 1 + 4 + 2 + 3 + 1 = 11. The jump
    // out to x = 6 and back adds no stamps of its own.
    Stroke({{0.5f, -2}, {2.2f, -2}, {6, -2}, {3, -2}, {3, -3.2f}});
    const Points& again = *c->linesData.Item(1);
    ASSERT_EQ(again.PointsCount(), 5);  // down, drag, re-entry, drag, up
    EXPECT_NEAR(again.Item(2).x, 3, 1e-3) << "re-entry point";
    // Lengths kept off multiples of the stamp spacing: dot (1), 0.5 -> 2.2 (4), 2.2 -> 3 on
    // re-entry (2), 3,-2 -> 3,-3.2 (3), up at the same place (1).
    EXPECT_EQ(rig->canvas()->StampCount() - before, 11);
}

TEST_F(DrawControllerTest, NonPointerDataIsIgnored) {
    // The handlers take the base event type, so they have to check that it really is pointer data
    // before reading a position. A null pointer goes the same way as a wrong type.
    engine::BaseEventData other;
    c->OnTouchDown(&other);
    c->OnTouchUp(&other);
    c->OnTouchDown(nullptr);
    EXPECT_FALSE(c->isDrawing);
    EXPECT_EQ(c->linesData.LinesCount(), 0);
    EXPECT_EQ(requests, 0);
}

TEST_F(DrawControllerTest, CorrectResultRaisesTheChannelOncePerAttempt) {
    engine::LogCapture log;
    // A wrong answer comes first to show that it neither raises the channel nor uses up the
    // attempt. The first right answer sets isCorrect, and that flag silences the second one and
    // the guess of the stroke below.
    c->OnPredictionResponse("apple", false);
    c->OnPredictionResponse("apple", true);
    c->OnPredictionResponse("apple", true);
    EXPECT_EQ(rig->correctCount(), 1);
    EXPECT_TRUE(log.Contains("Predict Response: apple - True"));
    EXPECT_TRUE(log.Contains("Predict Response: apple - False"));
    // Once correct, ending another stroke sends nothing.
    Stroke({{1, 1}});
    EXPECT_EQ(requests, 0);
}

// The controller writes the strokes and the colour; the picture is the board's capture, which
// the image capture alone hands over and stores (a second writer could store another one).
TEST_F(DrawControllerTest, EndOfAttemptSavesTheStrokesAndLeavesThePictureToTheCapture) {
    engine::GameObject::Create("Store")->AddComponent<DrawingData>();
    rig->roundInfo().currentLevel = 0;
    Stroke({{0.5f, 0}, {1, 1}, {2, 1}});
    // Set by hand after the stroke, because a controller that is already correct asks for no more
    // guesses. The end of the session has to reset it for the next item.
    c->isCorrect = true;
    c->OnEndSession(true);

    RoundInfo& round = rig->roundInfo();
    EXPECT_FALSE(DrawingFiles::FindPicture(round.GetExactCurrentItemName())) << "no picture stored";
    EXPECT_EQ(round.ShareImage, nullptr);
    EXPECT_FALSE(c->isCorrect);
    EXPECT_EQ(c->linesData.LinesCount(), 0);
    EXPECT_EQ(c->minVector, (Vector2{0, 0}));

    std::ifstream in(roots.Persistent() / "apple.points");
    ASSERT_TRUE(in);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    PointsInfo back;
    ASSERT_TRUE(PointsInfo::FromJson(text, back)) << text;
    EXPECT_EQ(back.style, PointsInfo::STYLE::NEW);
    ASSERT_EQ(back.LinesCount(), 1);
    EXPECT_GE(back.Item(0)->PointsCount(), 3);
    // Searching backwards from position 0 can match at the very start alone, so this pins the
    // field order and the absence of spaces in the stored text, which parsing it back would not
    // notice.
    EXPECT_EQ(text.rfind("{\"style\":1,\"data\":[{\"points\":[{\"x\":", 0), 0u) << text;
}

TEST_F(DrawControllerTest, FailedSaveRaisesStorageExceptionAndNothingIsWrittenForNoStrokes) {
    BasicEvent storage;
    int raised = 0;
    // Listeners are components, so the probe has to sit on a game object. It counts through a
    // pointer to the test's local, which must be set before the event can be raised.
    struct Probe : BasicEventListener {
        int* n = nullptr;
        void OnEventRaised() override { ++*n; }
    };
    auto* probe = c->gameObject()->AddComponent<Probe>();
    probe->n = &raised;
    storage.RegisterListener(probe);
    c->StorageException = &storage;

    // With no strokes the save returns early: no file appears, and it does not count as a storage
    // failure either.
    c->SavePointsInfoToFile("empty");
    EXPECT_FALSE(std::filesystem::exists(roots.Persistent() / "empty.points"));
    EXPECT_EQ(raised, 0);

    // A directory that already bears the target's name makes the write fail on the file system
    // itself, without any change of permissions.
    std::filesystem::create_directories(roots.Persistent() / "taken.points");  // a folder in the way
    Stroke({{1, 1}});
    engine::LogCapture log;
    c->SavePointsInfoToFile("taken");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(c->linesData.LinesCount(), 1) << "the drawing is kept";
}

TEST_F(DrawControllerTest, DrawingFileNamesStayInTheDataFolderAndAFailedWriteKeepsTheOlderDrawing) {
    // The data folder one level down in the test's own folder: an escape would land beside it,
    // still inside what this test owns.
    namespace fs = std::filesystem;
    const fs::path data = roots.Persistent() / "data";
    fs::create_directories(data);
    engine::Paths::SetPersistentDataPath(data);
    BasicEvent storage;
    int raised = 0;
    ListenAtRunTime<BasicEventListener>(c, &storage, [&] { ++raised; });
    c->StorageException = &storage;
    Stroke({{1, 1}, {2, 2}});
    engine::LogCapture log;
    // Four ways to leave the plain file name: up one level, into a subfolder, the bare parent, and
    // a path that passes through the data folder on its way out. An escaped file would land in the
    // folder above, which the recursive walk below also covers.
    for (const char* bad : {"../escaped", "sub/inner", "..", "../data/../escaped"}) c->SavePointsInfoToFile(bad);
    std::vector<std::string> written;
    for (const auto& e : fs::recursive_directory_iterator(roots.Persistent()))
        if (e.is_regular_file()) written.push_back(fs::relative(e.path(), roots.Persistent()).string());
    // The message is evaluated just when the expectation fails, which means the list has an
    // element and front() is valid.
    EXPECT_TRUE(written.empty()) << written.front();
    EXPECT_FALSE(fs::exists(data / "sub"));
    EXPECT_EQ(log.Count(DrawController::TAG), 4u) << "each refusal is logged under the controller's tag";
    EXPECT_EQ(raised, 4) << "and reported like a failed write";
    // The rest of the test works in the plain root folder with no listener attached, since it
    // looks at the file alone.
    engine::Paths::SetPersistentDataPath(roots.Persistent());
    c->StorageException = nullptr;

    c->SavePointsInfoToFile("apple");
    const auto path = roots.Persistent() / "apple.points";
    const auto size = std::filesystem::file_size(path);
    // The new drawing goes to a temporary name beside the target first, so blocking that name
    // makes the save fail before the finished file is touched.
    std::filesystem::create_directories(roots.Persistent() / "apple.points.tmp");  // the new copy cannot be written
    Stroke({{3, 3}, {4, 4}});
    c->SavePointsInfoToFile("apple");
    EXPECT_EQ(std::filesystem::file_size(path), size) << "the older drawing is whole";
}

TEST_F(DrawControllerTest, PreparedDrawingReplaysFrameByFrameWithoutRecording) {
    std::string askedKey;
    // The source answers inside the call, so the drawing is already parsed and its first point
    // drawn when OnRequestAutoDraw returns. The item name arrives there as a key: trimmed, in
    // lower case, with the inner space turned into an underscore.
    Seams::SetDrawingSource([&](const std::string& key, std::function<void(const std::string&)> done) {
        askedKey = key;
        done(R"({"style":1,"data":[{"points":[{"x":0,"y":0},{"x":2,"y":0},{"x":4,"y":0}],"colorIndex":0},)"
             R"({"points":[{"x":-3,"y":-3}],"colorIndex":1}]})");
    });
    const long before = rig->canvas()->StampCount();
    c->OnRequestAutoDraw("  Alarm Clock ");
    EXPECT_EQ(askedKey, "alarm_clock");
    ASSERT_TRUE(c->fakePointsData);
    EXPECT_TRUE(c->IsReplaying());
    EXPECT_EQ(rig->canvas()->StampCount() - before, 1) << "the first point runs at once, then one per frame";
    // Four points in all: one ran at once and three are left, so five frames are enough to finish
    // with some to spare.
    rig->Frames(5);
    EXPECT_FALSE(c->IsReplaying());
    // dot + 4 + 4 stamps for the first stroke, one dot for the second.
    EXPECT_EQ(rig->canvas()->StampCount() - before, 10);
    EXPECT_EQ(c->linesData.LinesCount(), 0);
    EXPECT_EQ(c->minVector, (Vector2{0, 0}));
    EXPECT_EQ(requests, 0);

    // Again from the kept drawing; a clear stops it midway.
    c->OnResetFakeDrawing();
    EXPECT_TRUE(c->IsReplaying());
    // Clear has to end the replay as well, otherwise the remaining points would be painted onto
    // the emptied canvas in the following frames.
    c->Clear();
    EXPECT_FALSE(c->IsReplaying());
}

TEST_F(DrawControllerTest, EmptyOrMalformedPreparedDrawingDoesNothing) {
    engine::LogCapture log;
    c->StreamingAssetAutoDrawResponse("");
    EXPECT_FALSE(c->fakePointsData);
    c->StreamingAssetAutoDrawResponse("{\"data\": [");
    EXPECT_FALSE(c->fakePointsData);
    EXPECT_FALSE(c->IsReplaying());
    EXPECT_TRUE(log.Contains("[StreamingAutoDraw]"));
    // Neither response left a drawing behind, so a reset has nothing to replay.
    c->OnResetFakeDrawing();
    EXPECT_FALSE(c->IsReplaying());
}

TEST_F(DrawControllerTest, PackagedDrawingsAreLookedUpOnlyInsideTheirFolder) {
    std::filesystem::create_directories(roots.Packaged() / "drawings");
    const std::string drawing = R"({"style":1,"data":[{"points":[{"x":0,"y":0}],"colorIndex":0}]})";
    // Placed exactly where "../secret" leads from the drawings folder, with valid content. A
    // missing or broken file therefore cannot explain the refusal; it has to come from the name.
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the lookup.
    std::ofstream(roots.Packaged() / "secret.points") << drawing;
    std::ofstream(roots.Packaged() / "drawings" / "apple.points") << drawing;
    engine::LogCapture log;
    c->OnRequestAutoDraw("../secret");
    EXPECT_FALSE(c->fakePointsData) << "outside the drawings folder";
    c->OnRequestAutoDraw("apple");
    EXPECT_TRUE(c->fakePointsData);
}

TEST_F(DrawControllerTest, InChineseTheDrawingIsKeptUnderTheSameKeyAsElsewhere) {
    // The language is static, so it goes back to "EN" once the session has ended. The save happens
    // inside OnEndSession, which is why the switch back can come before the file checks.
    LocalizedTexts::language = "ZH";
    GameSettings::Levels = std::vector<LevelInfoParams>{{"Facebook", "", "", ""}};
    rig->roundInfo().currentLevel = 0;
    Stroke({{1, 1}, {2, 2}});
    c->OnEndSession(true);
    LocalizedTexts::language = "EN";
    EXPECT_TRUE(std::filesystem::exists(roots.Persistent() / "facebook.points"));
    EXPECT_FALSE(std::filesystem::exists(roots.Persistent() / "weibo.points"));
    EXPECT_NE(rig->roundInfo().GetItemColor("facebook"), -1);
}

TEST_F(DrawControllerTest, ASecondFingerNeitherStartsExtendsNorEndsTheStroke) {
    auto a = Finger(0, {1, 1}), b = Finger(1, {-3, -3});
    c->OnTouchDown(&a);
    a = Finger(0, {2, 1});
    c->OnTouchDrag(&a);
    c->OnTouchDown(&b);  // the second finger lands
    b = Finger(1, {-4, -4});
    c->OnTouchDrag(&b);
    c->OnTouchExit(&b);
    c->OnTouchUp(&b);
    EXPECT_TRUE(c->isDrawing) << "the first finger still draws";
    // A stroke joins linesData when it ends, so the count stays at 0 while the first finger is
    // down.
    EXPECT_EQ(c->linesData.LinesCount(), 0);
    a = Finger(0, {3, 1});
    c->OnTouchDrag(&a);
    c->OnTouchUp(&a);
    c->OnTouchUp(&a);  // a repeated up appends nothing
    ASSERT_EQ(c->linesData.LinesCount(), 1);
    const Points& s = *c->linesData.Item(0);
    ASSERT_EQ(s.PointsCount(), 4);  // down, two drags, up: all of the first finger
    EXPECT_EQ(s.Item(0), (Vector2{1, 1}));
    EXPECT_EQ(s.Item(3), (Vector2{3, 1}));
    EXPECT_NEAR(c->minVector.x, 1, 1e-4) << "the second finger's points are not in the bounds";
    EXPECT_EQ(requests, 1);

    // A new stroke may begin with any finger.
    b = Finger(1, {0.5f, 0.5f});
    // The finger that starts a stroke owns it until it is lifted. After that ownership is free
    // again and is not tied to id 0.
    c->OnTouchDown(&b);
    c->OnTouchUp(&b);
    EXPECT_EQ(c->linesData.LinesCount(), 2);
}

// The cleared bounds are also (0, 0), so a zero vector cannot serve as the sign for "nothing
// drawn". These strokes touch the origin to show that the two cases are told apart.
TEST_F(DrawControllerTest, ADrawingThroughTheOriginHasItsBoundsAndADotThereIsGuessed) {
    Stroke({{0, 0}});  // a dot at the middle of the drawing area
    EXPECT_EQ(requests, 1) << "a dot at the origin asks for a guess";
    ASSERT_TRUE(c->cachedTexture);
    c->Clear();
    // 70 frames of 1/60 s are about 1.17 s, which is past the one-second limit between guesses.
    rig->Frames(70);
    auto near = [](Vector2 a, Vector2 b) { return Vector2::Distance(a, b) < 1e-3f; };
    Stroke({{-2, -1}, {0, 0}, {3, 2}});
    EXPECT_TRUE(near(c->minVector, {-2, -1}));
    EXPECT_TRUE(near(c->maxVector, {3, 2}));
    c->Clear();
    rig->Frames(70);
    // If (0, 0) were taken for empty bounds, the lowest point would come from a later sample with
    // y above 0.
    Stroke({{0, 0}, {0, 2}});  // starts at the origin, goes up
    EXPECT_TRUE(near(c->minVector, {0, 0})) << "the origin counts as a drawn point";
    EXPECT_TRUE(near(c->maxVector, {0, 2}));
}

TEST_F(DrawControllerTest, AfterAnEraseTheOldCropIsNeverGuessedOnNorShared) {
    Stroke({{1, 1}, {2, 2}});
    ASSERT_EQ(requests, 1);
    ASSERT_TRUE(c->cachedTexture);
    c->Clear();  // the erase button
    EXPECT_FALSE(c->cachedTexture);
    EXPECT_FALSE(c->hasBounds);
    rig->Frames(70);
    // The wait before this call rules out the time limit, so the missing drawing is what holds the
    // guess back.
    c->RaisePrediction();
    EXPECT_EQ(requests, 1) << "nothing drawn since the erase: nothing to guess";
    rig->roundInfo().currentLevel = 0;
    c->OnEndSession(true);
    EXPECT_EQ(rig->roundInfo().ShareImage, nullptr) << "the erased drawing is not the share picture";
}

namespace {
// Ink of the recognition canvas left and right of world x = 0 (32 canvas px per world unit).
std::pair<int, int> CanvasInk(AIGuessing::DrawCanvas& canvas) {
    const engine::Bitmap image = canvas.CanvasTexture()->ReadBitmap();
    int left = 0, right = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.GetPixel(x, y).r < 128) ++(x < image.Width() / 2 ? left : right);
    return {left, right};
}
}  // namespace

TEST_F(DrawControllerTest, UndoingTheGuessedStrokeLeavesNothingToWinWith) {
    // A classifier that calls any ink the item.
    rig->hub()->StartGuessingEvent.Add(this, "judge", [this](engine::Texture2D* image) {
        bool ink = false;
        for (int y = 0; y < 64 && !ink; ++y)
            for (int x = 0; x < 64 && !ink; ++x) ink = image->GetPixel(x, y).r < 128;
        rig->hub()->DispatchPredictionReturn("apple", ink);
    });
    Stroke({{1, 1}, {2, 2}});
    ASSERT_TRUE(c->isCorrect);
    ASSERT_EQ(rig->correctCount(), 1);

    c->OnEraseEvent(false);  // the undo button
    EXPECT_EQ(c->linesData.LinesCount(), 0);
    EXPECT_FALSE(c->isCorrect) << "the verdict went with the stroke";
    EXPECT_FALSE(c->cachedTexture);
    EXPECT_EQ(CanvasInk(*rig->canvas()), std::make_pair(0, 0)) << "the undone stroke is still in the canvas";
    rig->Frames(70);
    EXPECT_EQ(requests, 1) << "an empty board is not guessed on";
    rig->roundInfo().currentLevel = 0;
    c->OnEndSession(true);
    EXPECT_EQ(rig->roundInfo().ShareImage, nullptr);

    // Drawn again, the new drawing may win again.
    Stroke({{1, 1}, {2, 2}});
    // This works because the undo cleared isCorrect. Had the flag stayed set, the stroke would
    // have sent no request and the channel would not have been raised a second time.
    EXPECT_TRUE(c->isCorrect);
    EXPECT_EQ(rig->correctCount(), 2);
}

TEST_F(DrawControllerTest, AfterAnUndoTheCropAndTheGuessFollowTheStrokesThatRemain) {
    Stroke({{-4, -2}, {-3, 0}, {-2, -1}});
    ASSERT_EQ(requests, 1);
    // A copy, because lastImage belongs to later requests by the time the two are compared.
    const engine::Bitmap aloneImage = lastImage->GetBitmap();
    const int aloneCrop = c->cachedTexture->Width();
    const auto aloneInk = CanvasInk(*rig->canvas());
    ASSERT_GT(aloneInk.first, 0);
    ASSERT_EQ(aloneInk.second, 0);
    rig->Frames(70);
    // Drawn on the right half, away from the first stroke, so its ink shows up in the second
    // number alone.
    Stroke({{3, 3}, {5, 6}});
    ASSERT_EQ(requests, 2);
    ASSERT_GT(CanvasInk(*rig->canvas()).second, 0);

    c->OnEraseEvent(false);
    EXPECT_EQ(c->linesData.LinesCount(), 1);
    EXPECT_EQ(CanvasInk(*rig->canvas()), aloneInk) << "the canvas holds the first stroke alone";
    EXPECT_NEAR(c->minVector.x, -4, 1e-3);
    EXPECT_NEAR(c->maxVector.x, -2, 1e-3);
    EXPECT_NEAR(c->maxVector.y, 0, 1e-3);
    EXPECT_FALSE(c->cachedTexture) << "the two-stroke crop is dropped";
    EXPECT_EQ(requests, 2) << "inside the second after the last guess: not yet";

    // The undo left a guess pending because the second was not over. It runs during these frames,
    // and running it must clear the pending state or the count would go beyond 3.
    rig->Frames(70);
    EXPECT_EQ(requests, 3) << "guessed once the second is over, and once only";
    ASSERT_TRUE(c->cachedTexture);
    EXPECT_EQ(c->cachedTexture->Width(), aloneCrop);
    EXPECT_TRUE(lastImage->GetBitmap().Data() == aloneImage.Data()) << "the guess sees the remaining stroke as drawn";

    // At once when the second is over; the stroke in progress is the one an undo takes.
    rig->Frames(70);
    engine::PointerEventData down = Finger(0, {4, 4});
    c->OnTouchDown(&down);
    ASSERT_GT(CanvasInk(*rig->canvas()).second, 0);
    // More than a second has passed since the third guess, so this undo asks for one at once. It
    // takes the stroke under the finger and leaves the finished one in the list.
    c->OnEraseEvent(false);
    EXPECT_FALSE(c->isDrawing);
    EXPECT_EQ(c->linesData.LinesCount(), 1);
    EXPECT_EQ(CanvasInk(*rig->canvas()), aloneInk);
    EXPECT_EQ(requests, 4);
    c->OnTouchUp(&down);
    EXPECT_EQ(c->linesData.LinesCount(), 1) << "the lifted finger of an undone stroke adds nothing";
}

TEST_F(DrawControllerTest, TheGuessHubIsHeardWhicheverComesFirstInTheScene) {
    engine::Object::Destroy(rig->hub()->gameObject());
    rig->Frames(1);
    auto* late = engine::GameObject::Create("LateHub")->AddComponent<AIGuessing::EventListener>();
    rig->Frames(1);
    late->DispatchPredictionReturn("apple", true);
    EXPECT_EQ(rig->correctCount(), 1);
    c->gameObject()->SetActive(false);
    // Without this reset the once-per-attempt rule alone would keep the count at 1, and the check
    // would say nothing about listening.
    c->isCorrect = false;
    late->DispatchPredictionReturn("apple", true);
    EXPECT_EQ(rig->correctCount(), 1) << "a disabled controller does not listen";
    EXPECT_EQ(late->OnPredictionReturn.Count(), 0u);
}

TEST_F(DrawControllerTest, ATouchClosesThePicker) {
    BasicEvent closePicker;
    int raised = 0;
    struct Probe : BasicEventListener {
        int* n = nullptr;
        void OnEventRaised() override { ++*n; }
    };
    auto* probe = c->gameObject()->AddComponent<Probe>();
    probe->n = &raised;
    closePicker.RegisterListener(probe);
    c->ClosePickerEvent = &closePicker;
    Stroke({{1, 1}, {2, 1}});
    EXPECT_EQ(raised, 1) << "once per stroke, on the pointer down";
}

TEST_F(DrawControllerTest, TheMostUsedColourIsStoredForTheItemAtTheEnd) {
    rig->roundInfo().currentLevel = 0;
    auto stroke = [&](int colour, std::vector<Vector2> pts) {
        rig->roundInfo().gameData->SetColor(colour);
        Stroke(std::move(pts));
    };
    stroke(3, {{0, 0}, {1, 0}});
    // Points decide, not strokes. With the extra sample at the up, colour 3 gets 3 + 2 = 5 from
    // its two strokes and colour 7 gets 6 from one.
    stroke(7, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}});
    stroke(3, {{0, 2}});
    c->OnEndSession(true);
    EXPECT_EQ(rig->roundInfo().GetItemColor("apple"), 7) << "the colour with the most points";
    EXPECT_NE(rig->roundInfo().gameData->LocalData().ColorStrings.find("apple,7;"), std::string::npos);
}

TEST_F(DrawControllerTest, TheDrawingSoundPlaysDuringAStrokeAndEveryOneStartedStops) {
    engine::AudioSystem audio;
    ASSERT_TRUE(audio.IsOpen());
    engine::SetActiveAudioSystem(&audio);
    // One second of silence, 8-bit mono WAV.
    std::vector<uint8_t> wav;
    // WAV numbers are little-endian, so the low byte goes first: 8000 is 0x1F40 and is written as
    // 40 1F 00 00.
    auto u32 = [&wav](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&wav](const char* t) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus 8000
    // bytes of samples.
    u32(36 + 8000);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Two 16-bit values, PCM and one channel. The rate and the bytes per second that follow are
    // both 8000, as a sample is one byte; then come the block size 1 and 8 bits per sample.
    for (uint8_t b : {1, 0, 1, 0}) wav.push_back(b);
    u32(8000);
    u32(8000);
    for (uint8_t b : {1, 0, 8, 0}) wav.push_back(b);
    tag("data");
    u32(8000);
    // 8-bit WAV samples are unsigned, so silence is the middle value 128 and not 0.
    wav.resize(wav.size() + 8000, 128);
    auto* sound = engine::GameObject::Create("SoundSystem")->AddComponent<SoundSystem>();
    for (int i = 0; i < 6; ++i) sound->clips.push_back(audio.LoadClip(wav, "clip" + std::to_string(i)));
    rig->Frames(1);
    auto playing = [&] {
        int n = 0;
        for (auto& p : sound->ambPool) n += p && p->IsPlaying();
        return n;
    };

    auto a = Finger(0, {1, 1}), b = Finger(1, {2, 2});
    c->OnTouchDown(&a);
    EXPECT_EQ(playing(), 1);
    c->OnTouchDown(&b);
    c->OnTouchUp(&b);
    EXPECT_EQ(playing(), 1) << "the second finger neither starts another sound nor stops this one";
    c->OnTouchUp(&a);
    EXPECT_EQ(playing(), 0);
    EXPECT_EQ(sound->ambPool.size(), 1u);

    c->OnTouchDown(&a);
    c->gameObject()->SetActive(false);  // the screen closes mid-stroke
    EXPECT_EQ(playing(), 0);
    // The sound object goes first, with a frame for its removal, while the audio system still
    // exists. The global pointer is cleared last, before the local system it points to is
    // destroyed.
    engine::Object::Destroy(sound->gameObject());
    rig->Frames(1);
    engine::SetActiveAudioSystem(nullptr);
}
