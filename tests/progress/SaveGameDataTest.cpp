/*
 * Checks the progress record, its JSON form and the object that keeps it. The record tests cover
 * strict parsing and what counts as a default record. The others wire a SaveGameData to a shop, a
 * round and probed events and follow one path: a counter step changes the record, checks the
 * colour goals of its group, raises the unlock event, selects the new colour and writes to
 * OfflineData. Loading is tested against absent, damaged and good texts, where a damaged one is
 * set aside and the last good copy is used. Syncing with a remote record closes the file.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/platform/Log.h"
#include "progress/RoundInfo.h"
#include "ProgressFixture.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"

namespace Marrowick {
namespace {
using testsupport::OfflineData;
using testsupport::BasicProbe;
using testsupport::IntProbe;
using testsupport::ProgressTest;
using testsupport::Recorder;

// Gives every field a value other than its start value, so a field lost in writing or reading
// shows up when whole records are compared.
SyncGameData FilledRecord() {
    SyncGameData r;
    r.Hearts = 7;
    r.LevelsUnlocked = 12;
    r.FriendsInvitedCount = 3;
    r.ColorIndex = 9;
    r.GiftsSent = 4;
    r.WatchStoryCount = 2;
    r.CountDownTime = "12/23/2026 12:03:20";
    r.FriendsInvited = "1234-99";
    r.ColorStrings = "book,3;light_bulb,12;";
    r.RetentionDay = 6;
    return r;
}

// Builds a catalogue item whose goal is reached when the progress of the group gets to amount. The
// ID is what the picker list and ColorIndex store, while the unlock event reports the item's
// position in the catalogue.
ColorItem Colour(int id, TargetGroup group, int amount, const char* hex = "#102030") {
    ColorItem c;
    c.ID = id;
    c.name = "c" + std::to_string(id);
    ShopData::TryParseHexColor(hex, c.color);
    c.targetGroup = group;
    c.targetAmount = amount;
    return c;
}

TEST(SyncGameDataTest, WritesCompactJsonInFieldOrder) {
    EXPECT_EQ(FilledRecord().ToJson(),
              R"({"Hearts":7,"LevelsUnlocked":12,"FriendsInvitedCount":3,"ColorIndex":9,"GiftsSent":4,)"
              R"("WatchStoryCount":2,"CountDownTime":"12/23/2026 12:03:20","FriendsInvited":"1234-99",)"
              R"("ColorStrings":"book,3;light_bulb,12;","RetentionDay":6})");
}

TEST(SyncGameDataTest, ReadsAnyKeyOrderKeepsMissingFieldsAndIgnoresUnknownKeys) {
    SyncGameData r;
    // A null leaves its field as it was, just like a missing key, and the array under the unknown
    // key is passed over. Comparing whole records below also proves that no other field was
    // touched.
    ASSERT_TRUE(SyncGameData::FromJson(
        R"({"RetentionDay":2, "Extra":[1,2], "ColorStrings":"book,1;", "LevelsUnlocked":8, "FriendsInvited":null})", r));
    SyncGameData expected;
    expected.RetentionDay = 2;
    expected.ColorStrings = "book,1;";
    expected.LevelsUnlocked = 8;
    EXPECT_EQ(r, expected);

    SyncGameData back;
    ASSERT_TRUE(SyncGameData::FromJson(FilledRecord().ToJson(), back));
    EXPECT_EQ(back, FilledRecord());
}

TEST(SyncGameDataTest, RejectsTextThatIsNotARecord) {
    // The texts fail for different reasons: empty, cut off, not an object at the top, or a value
    // of the wrong kind. 3000000000 is a whole number but lies above INT_MAX (2147483647), and 2.5
    // is not rounded.
    for (const char* text : {"", "{\"Hearts\":5", "[1,2]", "\"text\"", R"({"Hearts":"5"})",
                             R"({"LevelsUnlocked":3000000000})", R"({"Hearts":2.5})", R"({"ColorStrings":7})"}) {
        SyncGameData r;
        // Not a start value, so the check below can tell an untouched record from one that was
        // reset. A failed read must change nothing, since the caller may go on using the record.
        r.Hearts = 42;
        std::string error;
        EXPECT_FALSE(SyncGameData::FromJson(text, r, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(r.Hearts, 42) << "record changed by " << text;
    }
}

TEST(SyncGameDataTest, DefaultIgnoresOnlyRetentionDayAndFollowsMaxHearts) {
    // This test has no fixture, and a new record takes its hearts from the static MaxHearts, so
    // the settings are put into a known state first.
    GameSettings::ResetToDefaults();
    const std::vector<std::pair<const char*, std::function<void(SyncGameData&)>>> cases = {
        {"new", [](SyncGameData&) {}},
        {"retention", [](SyncGameData& r) { r.RetentionDay = 3; }},
    };
    for (auto& [name, change] : cases) {
        SyncGameData r;
        change(r);
        EXPECT_TRUE(r.IsDefault()) << name;
    }
    // Each entry changes a single field, so a field left out of the IsDefault comparison is
    // reported by its name.
    const std::vector<std::pair<const char*, std::function<void(SyncGameData&)>>> changed = {
        {"hearts", [](SyncGameData& r) { r.Hearts = 4; }},
        {"levels", [](SyncGameData& r) { r.LevelsUnlocked = 1; }},
        {"invites", [](SyncGameData& r) { r.FriendsInvitedCount = 1; }},
        {"colour", [](SyncGameData& r) { r.ColorIndex = 2; }},
        {"gifts", [](SyncGameData& r) { r.GiftsSent = 1; }},
        {"stories", [](SyncGameData& r) { r.WatchStoryCount = 1; }},
        {"countdown", [](SyncGameData& r) { r.CountDownTime = "x"; }},
        {"friends", [](SyncGameData& r) { r.FriendsInvited = "1"; }},
        {"colours", [](SyncGameData& r) { r.ColorStrings = "a,1;"; }},
    };
    for (auto& [name, change] : changed) {
        SyncGameData r;
        change(r);
        EXPECT_FALSE(r.IsDefault()) << name;
    }
    // A record made under a configured cap is default only while that cap holds.
    GameSettings::MaxHearts = 8;
    SyncGameData eight;
    EXPECT_EQ(eight.Hearts, 8);
    EXPECT_TRUE(eight.IsDefault());
    GameSettings::MaxHearts = 5;
    // The record still holds 8 hearts, which no longer equals the cap of 5. The cap also ends at
    // its built-in value, so later tests are not affected.
    EXPECT_FALSE(eight.IsDefault());
}

class SaveGameDataTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        save.shopData = &shop;
        save.roundInfo = &round;
        save.HeartChangedEvent = &heartChanged;
        save.SynchronizeLevelEvent = &syncLevel;
        save.HeartAddedAnimEvent = &heartAdded;
        save.UnlockedItemEvent = &unlocked;
        round.gameData = &save;
        heartChanged.RegisterListener(&heartProbe);
        syncLevel.RegisterListener(&syncProbe);
        unlocked.RegisterListener(&unlockProbe);
        heartProbe.label = "heart";
        syncProbe.label = "sync";
        // Both probes write into one recorder, which makes the order between the two events
        // visible and not just their separate counts.
        heartProbe.recorder = syncProbe.recorder = &order;
        // The hook captures this fixture, so it must not run once the fixture is gone.
        ServiceHooks::Get().showPopup = [this](int type) { popups.push_back(type); };
    }

    // Gives an empty string when nothing was saved. FromJson rejects that, so a test that expects
    // a write fails at its ASSERT.
    std::string Stored() const { return OfflineData::GetString(SaveGameData::SAVE_GAME_DATA_KEY, ""); }

    ShopData shop;
    RoundInfo round;
    SaveGameData save;
    BasicEvent heartChanged, syncLevel;
    IntEvent heartAdded, unlocked;
    BasicProbe heartProbe, syncProbe;
    IntProbe unlockProbe;
    Recorder order;
    std::vector<int> popups;
};

TEST_F(SaveGameDataTest, FreshInstallStartsANewRecordAndWritesNothing) {
    // Loading without stored data has to leave the store untouched and raise no heart event; the
    // record and the picker's first entry exist only in memory.
    save.LoadLocal();
    EXPECT_EQ(save.Hearts(), 5);
    EXPECT_EQ(save.CountDownTime(), "");
    EXPECT_EQ(save.LevelsUnlock(), 0);
    EXPECT_EQ(save.ColorIndex(), 0);
    EXPECT_EQ(shop.pickerItems, std::vector<int>{0});
    EXPECT_FALSE(OfflineData::ContainsKey(SaveGameData::SAVE_GAME_DATA_KEY));
    EXPECT_FALSE(OfflineData::ContainsKey(ShopData::COLOR_PICKER_KEY));
    EXPECT_EQ(heartProbe.count, 0);
}

TEST_F(SaveGameDataTest, DamagedRecordIsLoggedKeptAsideAndReplacedByANewRecord) {
    const std::string damaged = R"({"Hearts":3,"LevelsUnlocked":)";
    OfflineData::SetString(SaveGameData::SAVE_GAME_DATA_KEY, damaged);
    save.LoadLocal();
    // Nothing was saved before the damage, so there is no good copy to fall back on and the load
    // ends in a new record.
    EXPECT_TRUE(save.LocalData() == SyncGameData());
    EXPECT_EQ(ErrorsContaining("[SaveGameData]"), 1u);
    EXPECT_EQ(OfflineData::GetString(SaveGameData::SAVE_GAME_DATA_BACKUP_KEY, ""), damaged);

    // Saving the new record does not lose the damaged text.
    save.AddHearts(-1);
    save.SaveLocal();
    EXPECT_EQ(OfflineData::GetString(SaveGameData::SAVE_GAME_DATA_BACKUP_KEY, ""), damaged);
    // A second object knows only what SaveLocal stored: 5 hearts at the start minus 1 gives 4.
    SaveGameData reread;
    reread.LoadLocal();
    EXPECT_EQ(reread.Hearts(), 4);

    // A value of another kind reads as no text: the last good copy, and the older backup stays.
    OfflineData::SetInt(SaveGameData::SAVE_GAME_DATA_KEY, 12);
    reread.LoadLocal();
    EXPECT_EQ(reread.Hearts(), 4);
    EXPECT_EQ(OfflineData::GetString(SaveGameData::SAVE_GAME_DATA_BACKUP_KEY, ""), damaged);
}

TEST_F(SaveGameDataTest, DamagedRecordGoesOnFromTheLastGoodCopy) {
    save.gameData = FilledRecord();
    save.gameData.CountDownTime = At(200);
    save.SaveLocal();
    const SyncGameData good = save.gameData;
    const std::string text = Stored();
    // The four texts are cut in half, not JSON, JSON with a wrong value kind, and JSON that is no
    // object. The good copy is saved only once, before the loop, so it also has to survive each of
    // the damaged loads.
    for (const std::string& damaged : {text.substr(0, text.size() / 2), std::string("\x01\x02garbage"),
                                       std::string(R"({"Hearts":"seven","LevelsUnlocked":12})"), std::string("[]")}) {
        SCOPED_TRACE(damaged);
        OfflineData::SetString(SaveGameData::SAVE_GAME_DATA_KEY, damaged);
        engine::LogCapture capture;
        SaveGameData loaded;
        loaded.LoadLocal();
        EXPECT_EQ(loaded.LocalData(), good) << "the player's progress was reset";
        engine::LogLevel level = engine::LogLevel::Error;
        EXPECT_EQ(capture.Count("last good copy", &level), 1u);
        // Each newly damaged text replaces the one set aside before it.
        EXPECT_EQ(OfflineData::GetString(SaveGameData::SAVE_GAME_DATA_BACKUP_KEY, ""), damaged);
    }
}

TEST_F(SaveGameDataTest, CountersSaturateAtTheIntRange) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop start, step and check a different counter in each
        // case.
        int SyncGameData::*field;
        std::function<void(SaveGameData&)> step;
    };
    const Case cases[] = {
        {"invites", &SyncGameData::FriendsInvitedCount, [](SaveGameData& s) { s.AddFriendsInvite(5); }},
        {"gifts", &SyncGameData::GiftsSent, [](SaveGameData& s) { s.AddGiftsSent(5); }},
        {"stories", &SyncGameData::WatchStoryCount, [](SaveGameData& s) { s.FinishWatchStory(); }},
        {"days", &SyncGameData::RetentionDay, [](SaveGameData& s) { s.NextDay(); }},
    };
    // A goal at the top of the range must not unlock from a wrapped step.
    shop.colorItems = {Colour(0, TargetGroup::ALWAYS_UNLOCKED, 1)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save.gameData = SyncGameData();
        // Starting one below the top, a step of 1 reaches INT_MAX and the second step must stay
        // there, while a step of 5 would already pass it the first time. A wrapped value would be
        // negative and lose the progress.
        save.gameData.*c.field = INT_MAX - 1;
        c.step(save);
        c.step(save);
        EXPECT_EQ(save.gameData.*c.field, INT_MAX);
        SyncGameData stored;
        ASSERT_TRUE(SyncGameData::FromJson(Stored(), stored));
        EXPECT_EQ(stored.*c.field, INT_MAX);
    }
}

TEST_F(SaveGameDataTest, RecordSurvivesARestartWithEveryField) {
    save.gameData = FilledRecord();
    save.gameData.CountDownTime = At(200);  // running countdown: the reload credits nothing
    shop.pickerItems = {0, 5, 9};
    save.SaveLocal();
    // The path comes from the live instance, so it has to be read before that instance is closed.
    const auto file = engine::Preferences::Instance().File();
    engine::Preferences::CloseInstance();

    // A second store opened on the same file, as a new process would.
    engine::Preferences reopened(file);
    SyncGameData back;
    ASSERT_TRUE(SyncGameData::FromJson(reopened.GetString(SaveGameData::SAVE_GAME_DATA_KEY), back));
    EXPECT_EQ(back, save.gameData);
    EXPECT_EQ(reopened.GetString(ShopData::COLOR_PICKER_KEY), "0,5,9");

    SaveGameData loaded;
    ShopData loadedShop;
    // Must be set before LoadLocal, which fills the picker list through this pointer.
    loaded.shopData = &loadedShop;
    loaded.LoadLocal();
    EXPECT_EQ(loaded.LocalData(), save.gameData);
    EXPECT_EQ(loadedShop.pickerItems, (std::vector<int>{0, 5, 9}));
}

TEST_F(SaveGameDataTest, UnlockCheckRaisesTheEventAndSelectsTheNewColour) {
    // Item 0 and item 21 share a group with goals 1 and 3, and item 22 waits for a first watched
    // story, so each step below can reach only one new goal.
    shop.colorItems = {Colour(0, TargetGroup::FINISH_LEVEL, 1), Colour(21, TargetGroup::FINISH_LEVEL, 3),
                       Colour(22, TargetGroup::WATCH_STORY, 1)};
    shop.pickerItems = {0};
    save.LevelsUnlock(1);  // the first catalogue item is never announced
    EXPECT_TRUE(unlockProbe.values.empty());
    EXPECT_EQ(save.ColorIndex(), 0);

    // With an argument LevelsUnlock raises the count, without one it reads it. Going from 1 to 3
    // reaches the goal of item 21.
    save.LevelsUnlock(3);
    // The event carries the position in colorItems, which is 1, while ColorIndex below holds the
    // item's ID, 21.
    EXPECT_EQ(unlockProbe.values, std::vector<int>{1});
    EXPECT_EQ(save.ColorIndex(), 21);
    EXPECT_EQ(save.LevelsUnlock(), 3);
    EXPECT_EQ(shop.pickerItems, (std::vector<int>{0, 21}));
    // Counters save at once, the picker with them.
    SyncGameData stored;
    ASSERT_TRUE(SyncGameData::FromJson(Stored(), stored));
    EXPECT_EQ(stored.LevelsUnlocked, 3);
    EXPECT_EQ(stored.ColorIndex, 21);
    EXPECT_EQ(OfflineData::GetString(ShopData::COLOR_PICKER_KEY, ""), "0,21");

    save.FinishWatchStory();
    EXPECT_EQ(unlockProbe.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(save.ColorIndex(), 22);
}

TEST_F(SaveGameDataTest, CountersCheckTheirOwnGroupFromOldToNewValue) {
    struct Case {
        TargetGroup group;
        std::function<void(SaveGameData&)> step;
        int expectedProgress;
    };
    const std::vector<Case> cases = {
        {TargetGroup::INVITE_FRIEND, [](SaveGameData& s) { s.AddFriendsInvite(2); }, 2},
        {TargetGroup::SEND_GIFT, [](SaveGameData& s) { s.AddGiftsSent(2); }, 2},
        {TargetGroup::WATCH_STORY,
         [](SaveGameData& s) {
             s.FinishWatchStory();
             s.FinishWatchStory();
         },
         2},
        {TargetGroup::ENTER_DAILY,
         [](SaveGameData& s) {
             s.NextDay();
             s.NextDay();
         },
         2},
        {TargetGroup::FINISH_LEVEL, [](SaveGameData& s) { s.LevelsUnlock(2); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TargetGroupName(c.group));
        // The record and the probe start afresh for each group; progress left from the case before
        // could already have met a goal.
        save.gameData = SyncGameData();
        unlockProbe.values.clear();
        // Goal 2 of the watched group, and a goal of another group that must not fire.
        TargetGroup other = c.group == TargetGroup::SEND_GIFT ? TargetGroup::INVITE_FRIEND : TargetGroup::SEND_GIFT;
        // The first item only fills the position that is never announced. Item 30 would fire at a
        // progress of 1 if the group were ignored, so the single value 2, the position of item 31,
        // proves that the right group was checked.
        shop.colorItems = {Colour(0, TargetGroup::ALWAYS_UNLOCKED, 1), Colour(30, other, 1), Colour(31, c.group, 2)};
        c.step(save);
        EXPECT_EQ(save.GetTargetProgress(c.group), c.expectedProgress);
        EXPECT_EQ(unlockProbe.values, std::vector<int>{2});
        EXPECT_EQ(save.ColorIndex(), 31);
        SyncGameData stored;
        ASSERT_TRUE(SyncGameData::FromJson(Stored(), stored));
        // The whole record is compared, ColorIndex included, so the last write has to come after
        // the new colour was selected.
        EXPECT_EQ(stored, save.gameData);
    }
}

TEST_F(SaveGameDataTest, TargetProgressOfTheFixedGroups) {
    // The friend count is not a field of the record; this group's progress comes from the hook.
    ServiceHooks::Get().facebookFriendCount = [] { return 7; };
    EXPECT_EQ(save.GetTargetProgress(TargetGroup::NONE), 0);
    // A constant 1, which is why the items of this group in these tests have a goal of 1.
    EXPECT_EQ(save.GetTargetProgress(TargetGroup::ALWAYS_UNLOCKED), 1);
    EXPECT_EQ(save.GetTargetProgress(TargetGroup::HAVE_FRIENDS), 7);
}

TEST_F(SaveGameDataTest, LevelCountOnlyGrowsAndGrantsEachHeartMilestoneOnce) {
    // Popups appear when the count lands on 4 or 10, the built-in values of FinishTutorialLevel
    // and ExtraHeartsLevel.
    save.LevelsUnlock(4);
    EXPECT_EQ(popups, std::vector<int>{ShopData::POPUP_UNLOCKED});
    EXPECT_EQ(shop.unlockedItem.type, RewardType::HEARTS);
    save.LevelsUnlock(4);
    // A lower number is ignored: the count stays at 4 and no second popup appears.
    save.LevelsUnlock(2);
    EXPECT_EQ(save.LevelsUnlock(), 4);
    EXPECT_EQ(popups.size(), 1u);
    save.LevelsUnlock(9);
    EXPECT_EQ(popups.size(), 1u);
    save.LevelsUnlock(10);
    EXPECT_EQ(popups.size(), 2u);
    // Jumping over a milestone does not grant it.
    save.gameData = SyncGameData();
    popups.clear();
    save.LevelsUnlock(5);
    EXPECT_TRUE(popups.empty());
}

TEST_F(SaveGameDataTest, InvitedFriendIdsAreJoinedAndComparedWhole) {
    // The second 1234, 555, 12 and 7-8 and the empty id are dropped. 34 and 55 are added although
    // they occur inside 1234 and 555, because ids are compared whole.
    for (const char* id : {"1234", "555", "12", "1234", "34", "55", "555", "", "12", "7-8", "7-8"})
        save.AddInvitedFriend(id);
    EXPECT_EQ(save.FriendsInvited(), "1234-555-12-34-55-7-8");
    EXPECT_TRUE(save.HasInvitedFriend("7-8"));
    EXPECT_FALSE(save.HasInvitedFriend("123"));
    // The joined text does contain "2-3", across the separator in "12-34", so a plain substring
    // search would wrongly find it.
    EXPECT_FALSE(save.HasInvitedFriend("2-3"));
    // Adding an id changes only the record in memory; unlike the counters it does not save, so the
    // caller has to.
    EXPECT_FALSE(OfflineData::ContainsKey(SaveGameData::SAVE_GAME_DATA_KEY));
}

TEST_F(SaveGameDataTest, ConflictOnlyWhenANonDefaultRecordDiffersInHeartsOrLevels) {
    save.gameData.Hearts = 5;
    save.gameData.LevelsUnlocked = 0;
    struct Case {
        const char* name;
        std::function<void(SyncGameData&)> change;
        bool conflict;
    };
    // The second case is the subtle one: four gifts and a colour make the remote record
    // non-default, yet equal hearts and levels mean no conflict. Hearts and levels are each
    // changed alone to show that one difference is enough.
    const std::vector<Case> cases = {
        {"default with retention day", [](SyncGameData& r) { r.RetentionDay = 3; }, false},
        {"same hearts and level, other fields",
         [](SyncGameData& r) {
             r.GiftsSent = 4;
             r.ColorStrings = "a,1;";
         },
         false},
        {"more levels", [](SyncGameData& r) { r.LevelsUnlocked = 6; }, true},
        {"fewer hearts",
         [](SyncGameData& r) {
             r.Hearts = 2;
             r.CountDownTime = "x";
         },
         true},
    };
    for (const auto& c : cases) {
        SyncGameData remote;
        c.change(remote);
        EXPECT_EQ(save.IsConflictWith(remote), c.conflict) << c.name;
    }
    // A default remote record never conflicts, even with local progress.
    save.gameData.LevelsUnlocked = 30;
    EXPECT_FALSE(save.IsConflictWith(SyncGameData()));
}

TEST_F(SaveGameDataTest, SyncKeepsTheLocalColourMapRaisesEventsAndSaves) {
    save.gameData.ColorStrings = "book,3;";
    SyncGameData remote = FilledRecord();
    // An empty remote map must not wipe the local colours, while the other fields are taken from
    // the remote record.
    remote.ColorStrings.clear();
    save.SyncWithData(remote);
    EXPECT_EQ(save.LocalData().ColorStrings, "book,3;");
    EXPECT_EQ(save.LevelsUnlock(), 12);
    EXPECT_EQ(order.calls, (std::vector<std::string>{"heart", "sync"}));
    // The test never loads the round's colour map itself, so the sync has to leave it ready for
    // lookups.
    EXPECT_EQ(round.GetItemColor("book"), 3);
    SyncGameData stored;
    ASSERT_TRUE(SyncGameData::FromJson(Stored(), stored));
    EXPECT_EQ(stored, save.LocalData());

    SyncGameData withColours = FilledRecord();
    save.SyncWithData(withColours);
    // This entry exists only in the remote map, so finding it shows that a non-empty remote map is
    // taken over. book is 3 on both sides and cannot tell whether the maps were merged or
    // replaced.
    EXPECT_EQ(round.GetItemColor("light_bulb"), 12);
    EXPECT_EQ(round.GetItemColor("book"), 3);
}

}  // namespace
}  // namespace Marrowick
