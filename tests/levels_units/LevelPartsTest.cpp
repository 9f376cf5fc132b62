// The level flow's parts that need no running game: the spawner's loading rules, the
// content source, the level table reader, the typing steps, the button row, the level
// range of --play-levels and the camera scale.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "drawing/ImageCapturing.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "levels/ContentSource.h"
#include "levels/story/Dialog.h"
#include "core/GameSettings.h"
#include "levels/LevelContent.h"
#include "levels/LevelSpawner.h"
#include "core/LocalizedTexts.h"
#include "levels/PlayLevels.h"
#include "levels/ResultMenu.h"
#include "progress/RoundInfo.h"
#include "services/TrackingManager.h"

using namespace Marrowick;
namespace fs = std::filesystem;

namespace {

// A content source whose template answers the test hands out when it likes.
class HeldSource : public ContentSource {
public:
    // Each request is kept as the name and its callback. A test answers with asked[i].second(...),
    // late, out of order or with null.
    std::vector<std::pair<std::string, TemplateCallback>> asked;
    void GetBundleTemplate(const std::string& name, TemplateCallback done) override { asked.push_back({name, done}); }
    void GetResultItem(const std::string&, TemplateCallback done) override { done(nullptr); }
    bool IsColoringItem(const std::string&) const override { return false; }
    void GetDrawingData(const std::string&, TextCallback done) override { done(""); }
    bool HasScene(const std::string&) const override {
        // Set to 1, the first call answers false and lowers the count to 0, and calls after that
        // answer true. A negative count is never changed, so it answers false for good.
        if (sceneMissing == 0) return true;
        if (sceneMissing > 0) --sceneMissing;
        return false;
    }
    // Mutable because HasScene is const and still has to count.
    mutable int sceneMissing = -1;  // HasScene answers false this many more times; -1: always
    // The smallest template the tests need: the name lets them tell which template an instance was
    // made from.
    static TemplatePtr Level(const std::string& name) {
        return std::make_shared<const nlohmann::json>(nlohmann::json{{"name", name}});
    }
};

// Runs a spawner on a bare engine with a content source that answers when told to. Frames pass
// only when a test calls Frame, so each state between a request and its answer can be looked at.
class SpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = std::make_unique<engine::Engine>();
        source = std::make_shared<HeldSource>();
        // The current source is shared by the whole program, so the old one is kept and put back
        // in TearDown.
        previous_ = ContentSource::SetCurrent(source);
        // LoadLevel counts from 1, so level 1 is the first row. Levels 1 and 3 name the same
        // template, which the cache test needs.
        GameSettings::Levels = std::vector<LevelInfoParams>{
            {"apple", "Level_01", "", "an"}, {"house", "Level_02", "", "a"}, {"key", "Level_01", "", "a"}};
        spawner = engine::GameObject::Create("Spawner")->AddComponent<LevelSpawner>();
        spawner->LevelMissingEvent = &missing;
        ListenAtRunTime<BasicEventListener>(spawner, &missing, [this] { ++missed; });
    }
    void TearDown() override {
        ContentSource::SetCurrent(previous_);
        GameSettings::Levels.reset();
        // The engine goes while the channel is still alive. The channel is declared later and
        // would otherwise be destroyed before the listener attached to it.
        engine_.reset();
    }
    // An instance that has been replaced is still counted until the frame ends, so tests call
    // Frame before they look.
    int Instances() const { return spawner->transform()->childCount(); }
    void Frame() { engine_->Step(1.0f / 60); }

    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<HeldSource> source;
    std::shared_ptr<ContentSource> previous_;
    LevelSpawner* spawner = nullptr;
    BasicEvent missing;
    int missed = 0;
};

}  // namespace

TEST_F(SpawnerTest, TheSameLevelIsNotReloadedAndAnotherReplacesIt) {
    spawner->LoadLevel(1);
    ASSERT_EQ(source->asked.size(), 1u);
    EXPECT_FALSE(spawner->HasLevel(1)) << "not loaded before its template arrives";
    // The level is not loaded yet, so the spawner has to remember what it is waiting for;
    // otherwise each call in between would send another request.
    spawner->LoadLevel(1);
    EXPECT_EQ(source->asked.size(), 1u) << "asked once while the answer is on its way";
    source->asked[0].second(HeldSource::Level("Level_01"));
    EXPECT_TRUE(spawner->HasLevel(1));
    EXPECT_EQ(Instances(), 1);
    spawner->LoadLevel(1);
    // Loading the level that is already shown sends no request.
    EXPECT_EQ(source->asked.size(), 1u);

    spawner->LoadLevel(2);
    ASSERT_EQ(source->asked.size(), 2u);
    // The second request is for the template in row 2, by its name in the table and not by the
    // level number.
    EXPECT_EQ(source->asked[1].first, "Level_02");
    source->asked[1].second(HeldSource::Level("Level_02"));
    Frame();  // the old instance goes at the end of the frame
    EXPECT_EQ(Instances(), 1);
    EXPECT_EQ(spawner->currentLevel->name(), "Level_02");

    // Level 3 uses the template of level 1: from the cache, no new request.
    spawner->LoadLevel(3);
    EXPECT_EQ(source->asked.size(), 2u);
    EXPECT_TRUE(spawner->HasLevel(3));
}

TEST_F(SpawnerTest, AnAnswerForALevelNoLongerWantedLeavesNoSecondInstance) {
    spawner->LoadLevel(1);
    spawner->LoadLevel(2);
    ASSERT_EQ(source->asked.size(), 2u);
    // Level 2 was asked for last and is answered first. When the answer for level 1 arrives
    // afterwards, it must not be placed beside level 2 or take its place.
    source->asked[1].second(HeldSource::Level("Level_02"));
    source->asked[0].second(HeldSource::Level("Level_01"));  // late answer for level 1
    Frame();
    EXPECT_EQ(Instances(), 1);
    EXPECT_TRUE(spawner->HasLevel(2));
}

TEST_F(SpawnerTest, AMissingTemplateIsReportedAndAskedForAgainNextTime) {
    spawner->LoadLevel(2);
    // A null template is how the source says it has none.
    source->asked[0].second(nullptr);
    EXPECT_EQ(missed, 1);
    EXPECT_FALSE(spawner->HasLevel(2));
    EXPECT_EQ(spawner->activeLevelIndex, -1) << "a failed load does not count as loaded";
    spawner->LoadLevel(2);
    // Neither the failure nor the pending request may be remembered, or the level could not be
    // loaded until a restart.
    ASSERT_EQ(source->asked.size(), 2u) << "retried, not taken from a cache";
    source->asked[1].second(HeldSource::Level("Level_02"));
    EXPECT_TRUE(spawner->HasLevel(2));
    // Outside the level table: reported at once.
    spawner->LoadLevel(9);
    EXPECT_EQ(missed, 2);
}

TEST_F(SpawnerTest, AnAttemptCountsTheLevelAskedForEvenBeforeItsTemplateArrives) {
    // The next-level path loads the level and counts the attempt in the same frame.
    RoundInfo round;
    spawner->roundInfo = &round;
    std::vector<std::string> events;
    TrackingManager::SetObserver([&](const std::string& name, const std::string&, const std::string&) {
        // Searching backwards from position 0 is a test for the prefix; other events are ignored.
        if (name.rfind("level_attempts_", 0) == 0) events.push_back(name);
    });
    spawner->PreloadScene();  // nothing loaded yet: no attempt of level -1 or 0
    // The round counts from 0 while the spawner counts from 1, so both lines mean level 2.
    round.SetLevel(1);
    spawner->LoadLevel(2);
    // The template is still on its way here. Counting by the loaded level would miss this attempt
    // or give it to the wrong level.
    spawner->PreloadScene();
    source->asked[0].second(HeldSource::Level("Level_02"));
    spawner->PreloadScene();  // played again from the main menu
    spawner->LoadLevel(3);
    // Level 3 was waiting for its answer. Asking for a level outside the table drops that wait, so
    // the next PreloadScene finds no level to count.
    spawner->LoadLevel(9);  // outside the table: nothing on its way
    spawner->PreloadScene();
    // The observer holds a reference to the local list, so it is removed before the list goes.
    TrackingManager::SetObserver(nullptr);
    // The two events come from the attempt made while loading and the one made after the template
    // arrived.
    EXPECT_EQ(events, (std::vector<std::string>{"level_attempts_2", "level_attempts_2"}));
}

TEST_F(SpawnerTest, AnEpisodeSceneThatFailedToLoadIsLoadedAgainAtTheNextAttempt) {
    // This row names a cinematic, which the rows of SetUp do not, so an attempt has a scene to
    // load.
    GameSettings::Levels = std::vector<LevelInfoParams>{{"apple", "Level_01", "apple_fall", "an"}};
    RoundInfo round;
    round.SetLevel(0);
    spawner->roundInfo = &round;
    // Counts the scenes with this name instead of asking whether one exists, so a second load
    // shows up as 2.
    auto copies = [] {
        int n = 0;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            n += engine::SceneManager::GetSceneAt(i)->name() == "episode1";
        return n;
    };
    auto attempt = [&] {
        spawner->PreloadScene();
        // A few frames give the load time to finish before the scenes are counted.
        for (int i = 0; i < 3; ++i) Frame();
    };
    // The content source does not have the scene yet, then the engine cannot read it, then it can.
    source->sceneMissing = 1;
    attempt();
    EXPECT_EQ(copies(), 0);
    attempt();
    EXPECT_EQ(copies(), 0) << "the engine has no such scene";
    engine_->scenes().RegisterScene("episode1",
                                    nlohmann::json{{"name", "episode1"}, {"objects", nlohmann::json::array()}});
    attempt();
    EXPECT_EQ(copies(), 1) << "a scene that failed to load is tried again";
    // The name is expected once the scene is really there; the next attempt must then leave it
    // alone.
    EXPECT_EQ(spawner->currentScene, "episode1");
    attempt();
    EXPECT_EQ(copies(), 1) << "a loaded scene is not loaded twice";
}

TEST(PackagedContentTest, ReadsTemplatesResultItemsAndDrawingsAndRefusesPathsOutOfItsFolders) {
    engine::ScopedTempFolder dir("mw-content");
    const fs::path root = dir.Path();
    fs::create_directories(root / "levels" / "episode1");
    fs::create_directories(root / "resultitems");
    fs::create_directories(root / "drawings" / "prepared");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(root / "levels" / "episode1" / "Level_01.json") << R"({"name": "Level_01"})";
    std::ofstream(root / "levels" / "episode1" / "Level_02.json") << R"({"name": )";  // cut in the middle
    std::ofstream(root / "resultitems" / "apple.json") << R"({"name": "resultitem_apple"})";
    std::ofstream(root / "drawings" / "prepared" / "apple.points") << R"({"style":1,"data":[]})";
    std::ofstream(root / "secret.points") << "nope";
    PackagedContent content(root, root / "no-bundle");
    TemplatePtr got;
    // The answer is used right after the call, so the packaged source has to call back before it
    // returns.
    content.GetBundleTemplate("Level_01", [&](TemplatePtr t) { got = t; });
    ASSERT_TRUE(got);
    EXPECT_EQ((*got)["name"], "Level_01");
    content.GetBundleTemplate("Level_02", [&](TemplatePtr t) { got = t; });
    // The variable still held the first template, so an empty one shows that the callback came
    // with null and was not skipped.
    EXPECT_FALSE(got) << "a damaged template is none";
    content.GetBundleTemplate("Level_99", [&](TemplatePtr t) { got = t; });
    EXPECT_FALSE(got);
    EXPECT_TRUE(content.IsColoringItem("apple"));
    EXPECT_FALSE(content.IsColoringItem("house"));
    content.GetResultItem("apple", [&](TemplatePtr t) { got = t; });
    ASSERT_TRUE(got);
    // Starts with a text that no answer contains, so an answer that never came cannot pass for
    // one.
    std::string text = "x";
    content.GetDrawingData("apple", [&](const std::string& t) { text = t; });
    EXPECT_NE(text.find("style"), std::string::npos);
    // A name is one file name and nothing more: a step up, a separator and an empty name each get
    // an empty answer.
    for (const char* bad : {"../secret", "..", "a/b", ""}) {
        text = "x";
        content.GetDrawingData(bad, [&](const std::string& t) { text = t; });
        EXPECT_EQ(text, "") << bad;
    }
}

TEST(LevelsInfoTest, TheTableOfTheConfigurationAndItsFaults) {
    engine::ScopedTempFolder dir("mw-config");
    const fs::path file = dir.Path() / "GameConfig.json";
    std::ofstream(file) << R"({"Other": 1, "LevelsInfo": [
        {"ItemName": "apple", "Prefab": "Level_01", "Cinematic": "", "Prefix": "an"},
        {"ItemName": "", "Prefab": "Level_02"}, {"ItemName": "key"}, 5,
        {"ItemName": "house", "Prefab": "Level_03", "Cinematic": 7}]})";
    auto rows = ReadLevelsInfo(file);
    ASSERT_TRUE(rows);
    // The first and last rows stay. The second has an empty item name, the third has no template,
    // and the number 5 is not a row at all. None of them makes the rest of the table unusable.
    ASSERT_EQ(rows->size(), 2u) << "rows without an item or a template are skipped";
    EXPECT_EQ((*rows)[0].Prefix, "an");
    EXPECT_EQ((*rows)[1].Cinematic, "") << "a field of the wrong type is empty";
    std::ofstream(file, std::ios::trunc) << R"({"LevelsInfo": {}})";
    // An object where the list should be means no table, which callers can tell from a table
    // without rows. A missing file gives the same.
    EXPECT_FALSE(ReadLevelsInfo(file));
    EXPECT_FALSE(ReadLevelsInfo(dir.Path() / "missing.json"));

    // The shipped table: episode 1's twenty levels, each with its template on disk.
    auto shipped = ReadLevelsInfo(fs::path(MW_SOURCE_DIR) / "content" / "config" / "GameConfig.json");
    ASSERT_TRUE(shipped);
    ASSERT_GE(shipped->size(), 20u);
    PackagedContent content(fs::path(MW_SOURCE_DIR) / "content", {});
    for (size_t i = 0; i < 20; ++i) {
        // Declared inside the loop, so a template from the round before cannot hide a missing one.
        TemplatePtr t;
        content.GetBundleTemplate((*shipped)[i].Prefab, [&](TemplatePtr got) { t = got; });
        EXPECT_TRUE(t) << (*shipped)[i].Prefab;
        EXPECT_TRUE(content.IsColoringItem(RoundInfo::ItemKey((*shipped)[i].ItemName))) << (*shipped)[i].ItemName;
    }
}

TEST(DialogTypingTest, MarkupRunsAppearInOneStepAndPlainCharactersOneByOne) {
    auto steps = Dialog::TypingSteps("Hi <color=#FC3B3B>apple</color>!");
    // The steps are "H", "Hi", "Hi ", then the whole coloured word, then "!". Each step is the
    // full text so far, so it can be shown as it is and a half-written tag never appears.
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[2], "Hi ");
    EXPECT_EQ(steps[3], "Hi <color=#FC3B3B>apple</color>");
    EXPECT_EQ(steps.back(), "Hi <color=#FC3B3B>apple</color>!");
    auto escaped = Dialog::TypingSteps("a\\nb");
    // The text is four characters long, a, backslash, n and b, and gives three steps.
    ASSERT_EQ(escaped.size(), 3u);
    EXPECT_EQ(escaped[1], "a\\n") << "a backslash pair in one step";
    auto cut = Dialog::TypingSteps("x <color=#FFF>never closed");
    // Whatever follows the open tag still has to be reached, or the end of the line would never be
    // shown.
    EXPECT_EQ(cut.back(), "x <color=#FFF>never closed") << "an unclosed run ends with the line";
    EXPECT_TRUE(Dialog::TypingSteps("").empty());
}

TEST(ResultRowTest, TheButtonRowFollowsTheLevelIndexModuloThree) {
    struct Case {
        int index;
        bool loggedIn;
        int row;
    } cases[] = {{3, false, 0}, {5, false, 2}, {7, false, 1}, {7, true, 2}, {1, false, 2}, {4, false, 2}, {0, true, 0}};
    for (const auto& c : cases) EXPECT_EQ(ResultMenu::ButtonRowFor(c.index, c.loggedIn), c.row) << c.index;
}

TEST(PlayLevelsRangeTest, RangesAndTheirFaults) {
    EXPECT_EQ(ParseLevelRange("1-20"), std::make_pair(1, 20));
    // A single number is a range that begins and ends there.
    EXPECT_EQ(ParseLevelRange("7"), std::make_pair(7, 7));
    // Covers an empty text, a start below 1, an end before the start, letters, a missing end or
    // start, a third part, trailing text and a number too large for an int. Each gives no range
    // rather than a corrected one.
    for (const char* bad : {"", "0-3", "5-2", "a-b", "1-", "-3", "1-2-3", "2 x", "99999999999-1"})
        EXPECT_FALSE(ParseLevelRange(bad)) << bad;
}

TEST(CaptureGeometryTest, ScreenRatioAndCameraScale) {
    auto r = ImageCapturing::RatioFor(1080, 1920);
    // The factor is 512 / 1920, and x uses the same one, so the picture keeps its proportions.
    EXPECT_NEAR(r.x, 0.26667f, 1e-4);
    EXPECT_NEAR(r.y, 0.26667f, 1e-4);
    EXPECT_NEAR(100 * r.x, 26.67f, 0.01);
    EXPECT_EQ(ImageCapturing::RatioFor(400, 500).y, 1.0f) << "screens up to 512 high are captured as they are";
    // The reference is a 16:9 screen. At 2160 / 1080 = 2 the size grows to 6 * 2 / (16 / 9) =
    // 6.75, which keeps the visible width. A squarer screen such as 2048 / 1536 keeps 6.
    EXPECT_FLOAT_EQ(CameraScale::ScaledSize(6, 1080, 2160), 6.75f);
    EXPECT_FLOAT_EQ(CameraScale::ScaledSize(6, 1536, 2048), 6.0f);
    EXPECT_FLOAT_EQ(CameraScale::ScaledSize(6, 1080, 1920), 6.0f);
    // A screen without a size gives the size back unchanged instead of dividing by zero.
    EXPECT_FLOAT_EQ(CameraScale::ScaledSize(6, 0, 0), 6.0f);
    // The index is held between 0 and one less than the number of levels, so 20 of 20 becomes 19
    // and -4 becomes 0.
    EXPECT_EQ(LevelSpawner::PlayerLevelIndex(0, 20), 0);
    EXPECT_EQ(LevelSpawner::PlayerLevelIndex(20, 20), 19) << "past the last level: the last one";
    EXPECT_EQ(LevelSpawner::PlayerLevelIndex(-4, 20), 0);
}

// A text's written "\n" (backslash, n) becomes a line break; any other backslash stays.
TEST(TextLineBreaks, WrittenBreaksBecomeLineBreaks) {
    // In the last case the text is two backslashes and an n. The first backslash is not followed
    // by n and stays; the second one and the n become the line break.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"no break", "no break"},
        {"one\\ntwo", "one\ntwo"},
        {"\\n\\nend\\n", "\n\nend\n"},
        {"back\\slash", "back\\slash"},
        {"trailing\\", "trailing\\"},
        {"\\\\n", "\\\n"},
    };
    for (const auto& [written, shown] : cases)
        EXPECT_EQ(Marrowick::LocalizedTexts::LineBreaks(written), shown) << written;
}
