// The sending tab's day: who counts as served, the day check, and the wait until midnight,
// which ends exactly at midnight and stores the new day.
#include "SocialFixture.h"
#include "core/OfflineData.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "progress/LocalClock.h"
#include "social/GiftPopup.h"

using namespace socialtest;
using Quillfen::Utilities::OfflineData;
using Quillfen::Utilities::Utils;

TEST(GiftSentList, AFriendIsServedOnlyByAWholeEntry) {
    struct Case {
        const char* list;
        const char* id;
        bool served;
    } cases[] = {{"12,123", "12", true}, {"123", "12", false}, {"1123,5", "123", false}, {"", "1", false},
                 {"a,,b", "b", true},    {"a", "", false},     {"x,y,z", "z", true},     {"xy", "y", false}};
    for (const Case& c : cases) EXPECT_EQ(IsInSentList(c.list, c.id), c.served) << c.list << " / " << c.id;
}

namespace {

class GiftDay : public SocialTest {
protected:
    // Moves the wall clock so the local time is `seconds` after the next local midnight.
    void ToMidnightPlus(double seconds) {
        using namespace std::chrono;
        const DateTime now = LocalNow();
        const DateTime target = floor<days>(now) + days{1} + milliseconds(static_cast<int64_t>(seconds * 1000));
        engine::WallClock::Advance(duration_cast<engine::WallClock::Duration>(target - now));
    }
    std::string Today() { return Utils::ConvertDateTimeToShortDateString(LocalNow()); }
    GiftingTab* MakeTab() {
        engine::GameObject* go = engine::Template::Instantiate(
            {{"name", "Tab"},
             {"components", {{{"type", "GiftingTab"}, {"fields", {{"objWaiting", "#w"}, {"lbTime", "#t"}}}}}},
             {"children",
              {{{"name", "W"}, {"id", "w"}, {"active", false}},
               {{"name", "T"}, {"id", "t"}, {"components", {{{"type", "Text"}}}}}}}});
        return go ? go->GetComponent<GiftingTab>() : nullptr;
    }
    // Runs `seconds` of frames.
    void Run(double seconds) { Step(static_cast<int>(seconds * 60) + 1); }
};

}  // namespace

TEST_F(GiftDay, TheDayCheckEmptiesTheListOnlyOnAnotherDay) {
    using namespace std::chrono;
    GiftingTab* tab = MakeTab();
    ASSERT_NE(tab, nullptr);
    struct Case {
        int daysAgo;  // of the stored date; 99: unreadable
        bool emptied;
    } cases[] = {{0, false}, {-1, false}, {1, true}, {3, true}, {-2, true}, {99, false}};
    for (const Case& c : cases) {
        OfflineData::SetString(GiftKeys::GIFT_SENT_IDS, "f1");
        OfflineData::SetString(
            GiftKeys::GIFT_TODAY,
            c.daysAgo == 99 ? "not a date" : Utils::ConvertDateTimeToShortDateString(LocalNow() - days{c.daysAgo}));
        tab->CheckDayEnd();
        EXPECT_EQ(OfflineData::GetString(GiftKeys::GIFT_SENT_IDS, "?"), c.emptied ? "" : "f1") << c.daysAgo;
        if (c.emptied || c.daysAgo == 99) {
            EXPECT_EQ(OfflineData::GetString(GiftKeys::GIFT_TODAY, ""), Today());
        }
    }
}

TEST_F(GiftDay, TheWaitEndsAtMidnightNotASecondBefore) {
    ToMidnightPlus(-2.5);  // 23:59:57.5 local
    OfflineData::SetString(GiftKeys::GIFT_TODAY, Today());
    OfflineData::SetString(GiftKeys::GIFT_SENT_IDS, "f1,f2");
    const std::string firstDay = Today();
    GiftingTab* tab = MakeTab();
    ASSERT_NE(tab, nullptr);
    Run(0.2);  // started: no friends can get a gift (logged out, no list), so the wait shows
    ASSERT_TRUE(tab->objWaiting && tab->objWaiting->activeSelf());
    EXPECT_EQ(tab->totalWaitSeconds, 3);
    // 23:59:59.5: still the same day; friends served today stay served.
    engine::WallClock::Advance(std::chrono::seconds(2));
    Run(1.1);
    EXPECT_EQ(OfflineData::GetString(GiftKeys::GIFT_SENT_IDS, "?"), "f1,f2");
    EXPECT_EQ(OfflineData::GetString(GiftKeys::GIFT_TODAY, ""), firstDay);
    // 00:00:00.5: the new day is stored and the list emptied.
    engine::WallClock::Advance(std::chrono::seconds(1));
    Run(1.1);
    EXPECT_EQ(OfflineData::GetString(GiftKeys::GIFT_SENT_IDS, "?"), "");
    EXPECT_NE(OfflineData::GetString(GiftKeys::GIFT_TODAY, ""), firstDay);
    EXPECT_EQ(OfflineData::GetString(GiftKeys::GIFT_TODAY, ""), Today());
    // Hidden, the tab stops waiting.
    tab->gameObject()->SetActive(false);
    EXPECT_FALSE(tab->objWaiting->activeSelf());
}
