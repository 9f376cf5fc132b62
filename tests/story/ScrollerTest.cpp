// Page snapping of the level select: one page per gesture, the cubic ease, the dots, and
// level tables that do not fill whole pages.
#include "StoryFixture.h"

#include "levels/story/EpisodesScroller.h"

namespace Marrowick::storytest {
namespace {

class ScrollerTest : public StoryTest {
protected:
    EpisodesScroller* Make(int pages) {
        auto* go = engine::GameObject::Create("Scroller");
        dots = engine::GameObject::Create("Dots");
        go->SetActive(false);
        auto* s = go->AddComponent<EpisodesScroller>();
        s->roundInfo = &roundInfo;
        s->dotGroup = dots->transform();
        if (pages >= 0) s->SetUp(pages);
        go->SetActive(true);
        return s;
    }
    // A drag ending at `position`, then frames until the snap has run.
    void Drag(EpisodesScroller* s, float position) {
        s->OnTouchDown();
        s->OnScrollPositionChanged(position);
        s->SetPosition(position);
        s->OnTouchUp();
        Frames(20, 0.05f);
    }
    engine::GameObject* dots = nullptr;
};

TEST_F(ScrollerTest, OneGestureMovesAtMostOnePageAndSmallDragsSnapBack) {
    EpisodesScroller* s = Make(-1);
    EXPECT_EQ(s->maxItems, 5) << "100 levels of the table give 5 pages";
    EXPECT_EQ(s->dots.size(), 5u);
    roundInfo.SetLevel(25);
    s->UpdatePosition(true);
    EXPECT_FLOAT_EQ(s->Position(), 0.25f);
    EXPECT_EQ(s->ActiveDot(), 1);

    Drag(s, 0.95f);  // far to the right
    EXPECT_EQ(s->itemIndex, 2);
    EXPECT_FLOAT_EQ(s->Position(), 0.5f) << "page 3, not further";
    EXPECT_EQ(s->ActiveDot(), 2);

    Drag(s, 0.504f);  // less than 0.005
    EXPECT_EQ(s->itemIndex, 2);
    EXPECT_FLOAT_EQ(s->Position(), 0.5f);

    Drag(s, -0.4f);
    EXPECT_EQ(s->itemIndex, 1);
    EXPECT_FLOAT_EQ(s->Position(), 0.25f);
}

TEST_F(ScrollerTest, SnapFollowsTheCubicEaseAndATouchStopsIt) {
    EpisodesScroller* s = Make(5);
    s->OnTouchDown();
    s->OnScrollPositionChanged(0.1f);
    s->SetPosition(0.1f);
    s->OnTouchUp();
    ASSERT_TRUE(s->IsSnapping());
    Frames(1, 0.25f);  // halfway: u = -0.5
    EXPECT_NEAR(s->Position(), 0.1f + (0.25f - 0.1f) * (1 - 0.125f), 1e-5);
    s->OnTouchDown();
    EXPECT_FALSE(s->IsSnapping());
    float held = s->Position();
    Frames(5, 0.25f);
    EXPECT_FLOAT_EQ(s->Position(), held);
    s->OnTouchUp();
    Frames(3, 0.4f);  // a long last frame lands on the page, not past it
    EXPECT_FLOAT_EQ(s->Position(), 0.25f);
}

TEST_F(ScrollerTest, LevelsPastTheTableAndShortTablesStayInRange) {
    EpisodesScroller* s = Make(5);
    roundInfo.currentLevel = 140;  // a synced record with every level won
    s->UpdatePosition(true);
    EXPECT_EQ(s->itemIndex, 4);
    EXPECT_EQ(s->ActiveDot(), 4);
    EXPECT_FLOAT_EQ(s->Position(), 1.0f);

    for (int pages : {1, 0}) {
        EpisodesScroller* one = Make(pages);
        EXPECT_EQ(one->spaceBetween, 0.0f) << pages << " pages have no spacing to divide by";
        roundInfo.currentLevel = 30;
        one->UpdatePosition(true);
        EXPECT_EQ(one->itemIndex, 0);
        EXPECT_FLOAT_EQ(one->Position(), 0.0f);
        Drag(one, 0.3f);
        EXPECT_EQ(one->itemIndex, 0);
        EXPECT_FLOAT_EQ(one->Position(), 0.0f);
        EXPECT_EQ(one->ActiveDot(), pages ? 0 : -1);
    }
}

}  // namespace
}  // namespace Marrowick::storytest
