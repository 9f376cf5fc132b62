// The cinematic menu's skip rules, the replay popup's reads, replay and share, and the heart row.
#include "StoryFixture.h"

#include <filesystem>
#include <fstream>

#include "engine/platform/Paths.h"
#include "engine/ui/UIGraphics.h"
#include "levels/story/MenuCinematic.h"
#include "levels/story/PopupReplay.h"
#include "ui/LifeInfo.h"
#include "progress/LocalClock.h"
#include "progress/SaveGameData.h"

namespace Marrowick::storytest {
namespace {

struct Counter : BasicEventListener {
    int count = 0;
    void OnEventRaised() override { ++count; }
};

class MenusTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        skipCinematic.RegisterListener(&skips);
    }
    void TearDown() override {
        skipCinematic.UnregisterListener(&skips);
        StoryTest::TearDown();
    }
    MenuCinematic* MakeCinematicMenu() {
        auto* go = engine::GameObject::Create("MenuCinematic");
        auto* skip = engine::GameObject::Create("Skip", go->transform());
        go->SetActive(false);
        auto* menu = go->AddComponent<MenuCinematic>();
        menu->gameData = &save;
        menu->SkipButton = engine::Ref<engine::GameObject>(skip);
        go->SetActive(true);
        return menu;
    }
    engine::ScopedDataRoots roots;
    SaveGameData save;
    Counter skips;
    BasicEvent stopDraw;
};

TEST_F(MenusTest, SkipAppearsAfterThreeSecondsAndTheEndRunsOnce) {
    MenuCinematic* menu = MakeCinematicMenu();
    menu->OnStartPlayingAnimShow();
    EXPECT_FALSE(menu->SkipButton->activeSelf());
    Frames(58, 0.05f);
    EXPECT_FALSE(menu->SkipButton->activeSelf());
    Frames(4, 0.05f);
    EXPECT_TRUE(menu->SkipButton->activeSelf());
    menu->OnSkipButtonPressed();
    menu->OnBackPressed();  // the back key right after the tap
    EXPECT_EQ(skips.count, 1) << "the end sequence runs once";
    menu->OnEndPlayingAnimHide();
    EXPECT_EQ(save.LocalData().WatchStoryCount, 0) << "a skipped story is not watched";

    menu->OnStartPlayingAnimShow();  // the next cinematic
    endSequence.Raise();             // it reached its end
    menu->OnSkipButtonPressed();     // a tap as it ends
    EXPECT_EQ(skips.count, 1);
    menu->OnEndPlayingAnimHide();
    menu->OnEndPlayingAnimHide();
    EXPECT_EQ(save.LocalData().WatchStoryCount, 1) << "one watched story per showing";
}

TEST_F(MenusTest, BackSkipsAtOnceBeforeTheButtonAppears) {
    MenuCinematic* menu = MakeCinematicMenu();
    menu->OnStartPlayingAnimShow();
    Frames(10, 0.05f);
    menu->OnBackPressed();
    EXPECT_EQ(skips.count, 1);
    Frames(80, 0.05f);
    EXPECT_FALSE(menu->SkipButton->activeSelf()) << "the stopped timer never shows the button";
    menu->OnEndPlayingAnimHide();
    EXPECT_EQ(save.LocalData().WatchStoryCount, 0);
}

class ReplayTest : public MenusTest {
protected:
    PopupReplay* MakeReplay() {
        auto* go = engine::GameObject::Create("PopupReplay");
        go->SetActive(false);
        auto* p = go->AddComponent<PopupReplay>();
        p->roundInfo = &roundInfo;
        p->gameData = &save;
        p->AutoDrawingEvent = &autoDraw;
        p->StopAutoDrawingEvent = &stopDraw;
        p->EraseEvent = &erase;
        p->ShareEvent = &share;
        return p;
    }
    void WriteStrokes(const std::string& key, const std::string& text) {
        std::ofstream(engine::Paths::PersistentDataPath() / (key + ".points")) << text;
    }
    void Open(PopupReplay* p, int level) {
        roundInfo.SetLevel(level);
        p->gameObject()->SetActive(true);
        p->OnEndPlayingAnimShow();
    }
    void Close(PopupReplay* p) { p->gameObject()->SetActive(false); }

    struct DrawProbe : GameEventListenerBase<PointsInfo*> {
        std::vector<PointsInfo*> got;
        void OnEventRaised(PointsInfo* p) override { got.push_back(p); }
    };
    PointsInfoEvent autoDraw;
    BoolEvent erase;
    BasicEvent share;
};

TEST_F(ReplayTest, StrokesAreReadOncePerItemAndOnlyExistingOnesReplay) {
    const std::string strokes = R"({"style":1,"data":[{"points":[{"x":0,"y":0},{"x":1,"y":1}],"colorIndex":2}]})";
    WriteStrokes("apple", strokes);             // level 1 (index 0) and the others are apples
    WriteStrokes("light_bulb", "{\"style\":");  // level 2 (index 1): a file cut in the middle
    DrawProbe drawn;
    autoDraw.RegisterListener(&drawn);
    PopupReplay* p = MakeReplay();

    Open(p, 0);
    Close(p);
    Open(p, 0);
    EXPECT_EQ(p->strokeFileReads, 1) << "the same item twice: one read";
    ASSERT_EQ(drawn.got.size(), 2u);
    ASSERT_NE(drawn.got[0], nullptr);
    EXPECT_EQ(drawn.got[0]->data.size(), 1u);
    Close(p);

    Open(p, 1);
    EXPECT_EQ(p->strokeFileReads, 2);
    EXPECT_FALSE(p->pointsInfo.has_value());
    EXPECT_EQ(drawn.got.size(), 2u) << "nothing replayed from a damaged file";
    Close(p);
    Open(p, 1);
    EXPECT_EQ(p->strokeFileReads, 3) << "no strokes loaded: read again";
    Close(p);
    Open(p, 0);
    EXPECT_EQ(p->strokeFileReads, 4) << "back to the apple: read again";
    autoDraw.UnregisterListener(&drawn);
}

TEST_F(ReplayTest, RedrawCostsAHeartAndShareOpensThePopupOnceThenSharesDirectly) {
    Counter shared;
    share.RegisterListener(&shared);
    std::vector<int> started;
    StoryHooks::Get().startLevel = [&](int level) { started.push_back(level); };
    PopupReplay* p = MakeReplay();
    Open(p, 0);
    p->OnShareButtonPressed();
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].type, MenuType::POPUP_SHARE);
    p->OnShareButtonPressed();
    EXPECT_EQ(shared.count, 1);
    EXPECT_EQ(pushed.size(), 1u);

    save.LocalData().Hearts = 0;
    p->OnReplay();
    EXPECT_EQ(pushed.back().type, MenuType::POPUP_HEARTS);
    EXPECT_TRUE(started.empty());
    save.LocalData().Hearts = 2;
    p->OnReplay();
    EXPECT_EQ(started, std::vector<int>{0});
    EXPECT_TRUE(p->itemName.empty()) << "the strokes are read again next time";
    share.UnregisterListener(&shared);
}

TEST_F(MenusTest, HeartRowCountsDownTheNextHeartAndKeepsTheRewardedOne) {
    Localization::SetTextSource(
        [](const std::string& key) { return key == "NEXT_HEART" ? std::string("Next heart in {0}") : key; });
    engine::WallClock::Set(engine::WallClock::TimePoint{std::chrono::seconds{1798027200}});
    save.LocalData().Hearts = 3;
    save.LocalData().CountDownTime = ToLongDateString(AddSeconds(LocalNow(), 125));
    auto* go = engine::GameObject::Create("LifeInfo");
    auto* first = engine::GameObject::Create("Heart0", go->transform());
    first->AddComponent<engine::UIImage>();
    go->SetActive(false);
    auto* row = go->AddComponent<LifeInfo>();
    row->HeartPref = engine::Ref<engine::GameObject>(first);
    row->HeartsContainer = go->transform();
    row->gameData = &save;
    row->Description = engine::GameObject::Create("Next", go->transform())->AddComponent<engine::Text>();
    go->SetActive(true);
    EXPECT_EQ(row->hearts.size(), static_cast<size_t>(GameSettings::HeartCap()));
    EXPECT_EQ(row->Description->GetText(), "Next heart in 2:05");
    EXPECT_TRUE(row->TickerRunning());

    row->OnApplicationPause(true);
    EXPECT_FALSE(row->TickerRunning());
    engine::WallClock::Advance(std::chrono::seconds{130});  // away for a while
    row->OnApplicationPause(false);
    EXPECT_EQ(save.Hearts(), 4) << "the time away is credited on return";

    row->OnRewardedCallback(false);
    EXPECT_EQ(save.Hearts(), 4);
    row->OnRewardedCallback(true);
    EXPECT_EQ(save.Hearts(), 5);
    SaveGameData reread;
    reread.LoadLocal();
    EXPECT_EQ(reread.Hearts(), 5) << "the rewarded heart is saved";
    engine::WallClock::Reset();
}

}  // namespace
}  // namespace Marrowick::storytest
