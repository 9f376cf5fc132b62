/*
 * Checks how a round turns the selected level into item names, text keys, asset names and episode
 * scenes, and how its item colours are stored. The fixture gives the round a save object, so a
 * colour set on the round lands in that object's ColorStrings and, as JSON, in OfflineData; the
 * tests read both back. The level table is static in GameSettings and has to be filled before
 * SetLevel, which clamps its index against it. The closing test leaves the round aside: it
 * overwrites the static settings and expects ResetToDefaults to restore them.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/LocalizedTexts.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Log.h"
#include "progress/RoundInfo.h"
#include "ProgressFixture.h"
#include "progress/SaveGameData.h"

namespace Marrowick {
namespace {
using testsupport::OfflineData;

class RoundInfoTest : public testsupport::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        round.gameData = &save;
        // The fake source wraps the key it is asked for in angle brackets. An expected text such
        // as "a <ITEM_CLOCK>" thus shows which key was looked up and that the prefix was added
        // outside the lookup.
        LocalizedTexts::SetTextSource([](const std::string& key) { return "<" + key + ">"; });
    }
    void TearDown() override {
        // The text source and the language are static and outlive the fixture, so a value left
        // here would leak into later tests of the same process.
        LocalizedTexts::SetTextSource(nullptr);
        LocalizedTexts::language = "EN";
        ProgressTest::TearDown();
    }
    // Levels is an optional, so even an empty vector passed here makes the table present. Only
    // reset() makes it absent, and the queries report the two states differently.
    void UseLevels(std::vector<LevelInfoParams> levels) { GameSettings::Levels = std::move(levels); }
    // Reads the colours from the stored JSON instead of memory, which shows whether a change was
    // really written. With no stored record the "{}" fallback still parses, leaving the fields at
    // their start values.
    std::string StoredColorStrings() {
        SyncGameData r;
        EXPECT_TRUE(SyncGameData::FromJson(OfflineData::GetString(SaveGameData::SAVE_GAME_DATA_KEY, "{}"), r));
        return r.ColorStrings;
    }

    // The round keeps a raw pointer to save. Members are destroyed in reverse order, so declaring
    // save first lets it outlive the round.
    SaveGameData save;
    RoundInfo round;
};

TEST_F(RoundInfoTest, ItemNameForms) {
    struct Case {
        const char* language;
        LevelInfoParams level;
        const char* display;
        const char* textKey;
        const char* key;
        const char* prefixed;
        const char* resultAsset;
    };
    // The padded name " Light Bulb " shows the differences: the text key and the item key drop the
    // outer spaces, while the asset name turns them into underscores, giving "_light_bulb_". A
    // prefix of blanks counts as none, and the "a" shown in English is left out in French and
    // Chinese.
    const std::vector<Case> cases = {
        {"EN",
         {"first aid kit", "", "", "a"},
         "first aid kit",
         "ITEM_FIRST_AID_KIT",
         "first_aid_kit",
         "a <ITEM_FIRST_AID_KIT>",
         "first_aid_kit"},
        {"EN",
         {" Light Bulb ", "", "", "  "},
         " Light Bulb ",
         "ITEM_LIGHT_BULB",
         "light_bulb",
         "<ITEM_LIGHT_BULB>",
         "_light_bulb_"},
        {"FR", {"clock", "", "", "a"}, "clock", "ITEM_CLOCK", "clock", "<ITEM_CLOCK>", "clock"},
        // The displayed names change in Chinese; the item key stays with the language-independent name.
        {"ZH", {"Facebook", "", "", "a"}, "weibo", "ITEM_WEIBO", "facebook", "<ITEM_WEIBO>", "facebook"},
        {"ZH", {"twitter", "", "", ""}, "wechat", "ITEM_WECHAT", "twitter", "<ITEM_WECHAT>", "twitter"},
        {"EN", {"Facebook", "", "", "a"}, "Facebook", "ITEM_FACEBOOK", "facebook", "a <ITEM_FACEBOOK>", "facebook"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.level.ItemName);
        LocalizedTexts::language = c.language;
        UseLevels({c.level});
        round.SetLevel(0);
        // The exact name is the table's own spelling in every language: for the Chinese "Facebook"
        // row it stays "Facebook" while the displayed name becomes "weibo".
        EXPECT_EQ(round.GetExactCurrentItemName(), c.level.ItemName);
        EXPECT_EQ(round.GetCurrentItemName(), c.display);
        EXPECT_EQ(round.GetItemName(0), c.display);
        EXPECT_EQ(round.GetCurrentItemTextKey(), c.textKey);
        EXPECT_EQ(round.GetCurrentItemKey(), c.key);
        EXPECT_EQ(round.GetCurrentItemNameWithPrefix(), c.prefixed);
        EXPECT_EQ(round.GetCurrentResultItemAssetName(), c.resultAsset);
    }
}

TEST_F(RoundInfoTest, SetLevelClampsToTheTableAndClearsTheSharePicture) {
    UseLevels(std::vector<LevelInfoParams>(100, LevelInfoParams{"book", "", "", ""}));
    // The test holds its own reference, so the texture survives when the round drops its share
    // picture and can be assigned a second time.
    const std::shared_ptr<engine::Texture> picture = engine::Texture2D::Create(4, 4, engine::TextureFormat::RGB24);
    round.ShareImage = picture;
    // With 100 rows the last valid index is 99, so 1000 is cut down to it.
    round.SetLevel(1000);
    EXPECT_EQ(round.CurrentLevel(), 99);
    // Assigned again because the call above may already have cleared it; the null check below then
    // depends on SetLevel(5) alone.
    round.ShareImage = picture;
    round.SetLevel(5);
    EXPECT_EQ(round.CurrentLevel(), 5);
    EXPECT_EQ(round.ShareImage, nullptr);
    round.SetLevel(-3);  // no lower clamp
    EXPECT_EQ(round.CurrentLevel(), -3);
    round.ResetAll();
    EXPECT_EQ(round.CurrentLevel(), 0);
}

TEST_F(RoundInfoTest, EpisodesOfTwentyLevels) {
    UseLevels(std::vector<LevelInfoParams>(60, LevelInfoParams{"book", "", "cine", ""}));
    // The scene number is index / 20 + 1, so 39 gives 1 + 1 = 2 and 40 gives 3. The entrance
    // animation belongs to the first level of an episode, except at index 0. The table has 60 rows
    // so that index 41 is not clamped.
    const std::vector<std::tuple<int, const char*, bool>> cases = {
        {0, "episode1", false},  {19, "episode1", false}, {20, "episode2", true},
        {39, "episode2", false}, {40, "episode3", true},  {41, "episode3", false},
    };
    for (const auto& [index, scene, entrance] : cases) {
        round.SetLevel(index);
        EXPECT_EQ(round.GetCurrentCinematicScene(), scene) << index;
        EXPECT_EQ(round.HasEntranceAnimation(), entrance) << index;
    }
    EXPECT_EQ(round.GetCurrentCinematicValue(), "cine");
}

TEST_F(RoundInfoTest, ItemQueriesFailWithoutALevelTable) {
    // Each query is tried against two states: an absent table has to give the runtime_error with
    // its fixed message, and an empty one an out_of_range.
    const std::vector<std::function<void()>> queries = {
        [&] { round.GetExactCurrentItemName(); },
        [&] { round.GetCurrentItemName(); },
        [&] { round.GetItemName(0); },
        [&] { round.GetCurrentItemNameWithPrefix(); },
        [&] { round.GetCurrentCinematicValue(); },
        [&] { round.RequestingResultItem([](void*) {}); },
    };
    for (size_t i = 0; i < queries.size(); ++i) {
        // Needed on every pass, because the previous one ends with an empty but present table.
        GameSettings::Levels.reset();
        try {
            queries[i]();
            ADD_FAILURE() << "query " << i << " did not fail";
        } catch (const std::out_of_range&) {
            // std::out_of_range derives from std::logic_error, so the runtime_error handler below
            // would not catch it. Handling it here names the failing query and lets the loop go
            // on.
            ADD_FAILURE() << "query " << i << " reported a range error for an absent table";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "You should init the Level first, bro! Recheck your level prefab");
        }
        // An empty table is set but has no level: SetLevel gives -1, an index outside it.
        UseLevels({});
        round.SetLevel(0);
        EXPECT_EQ(round.CurrentLevel(), -1);
        EXPECT_THROW(queries[i](), std::out_of_range) << i;
    }
}

TEST_F(RoundInfoTest, ResultItemIsAskedUnderItsAssetName) {
    UseLevels({{"Light Bulb", "", "", ""}});
    round.SetLevel(0);
    int calls = 0;
    // Starts as a non-null marker that is never dereferenced, so a null seen afterwards must have
    // been written by the callback.
    void* answer = reinterpret_cast<void*>(1);
    round.RequestingResultItem([&](void* asset) {
        ++calls;
        answer = asset;
    });
    // The callback has to run exactly once even when no request hook is set; a caller waiting for
    // the answer would otherwise hang.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, nullptr) << "no bundle manager: no asset";

    int token = 0;
    std::string asked;
    // The hook answers before it returns, so the result can be checked right after the request. It
    // captures locals by reference while stored in the fixture's round, so it must not be called
    // after this test body ends.
    round.requestResultItem = [&](const std::string& name, RoundInfo::ResultItemCallback done) {
        asked = name;
        done(&token);
    };
    round.RequestingResultItem([&](void* asset) { answer = asset; });
    EXPECT_EQ(asked, "light_bulb");
    EXPECT_EQ(answer, &token);
}

TEST_F(RoundInfoTest, ColourMapSkipsBadPiecesAndKeepsTheFirstEntry) {
    // Of these pieces only "book,3" is kept: one is empty, "bad" has no comma, "clock,x" has no
    // number, and "book,7" repeats a key that is already loaded.
    save.gameData.ColorStrings = "book,3;;bad;clock,x;book,7;";
    round.InitItemsColor();
    EXPECT_EQ(round.coloringItems.size(), 1u);
    EXPECT_EQ(round.GetItemColor("book"), 3);
    EXPECT_EQ(round.GetItemColor("clock"), -1);
    // One tagged error is expected for the whole load, although more than one piece is skipped.
    EXPECT_EQ(ErrorsContaining("[LoadSaveColors]"), 1u);

    // Setting a colour writes the whole map at once, so the unusable pieces disappear from the
    // stored text with this call.
    round.SetItemColor("book", 5);
    EXPECT_EQ(StoredColorStrings(), "book,5;");
    round.SetItemColor("light_bulb", 12);
    round.SetItemColor("apple", 0);
    // Changing a known item keeps its place: book is set last here but stays first in the text.
    round.SetItemColor("book", 2);
    EXPECT_EQ(save.LocalData().ColorStrings, "book,2;light_bulb,12;apple,0;");
    EXPECT_EQ(StoredColorStrings(), "book,2;light_bulb,12;apple,0;");

    // Reloading what was written gives the same map in the same order.
    RoundInfo again;
    again.gameData = &save;
    again.InitItemsColor();
    EXPECT_EQ(again.coloringItems, round.coloringItems);
}

TEST_F(RoundInfoTest, LegacyColourKeyMovesIntoTheSaveRecord) {
    // Differs from the legacy value on purpose. Readable legacy colours replace the record's map
    // instead of merging with it, so book has no colour (-1) afterwards.
    save.gameData.ColorStrings = "book,1;";
    OfflineData::SetString(RoundInfo::ITEMS_COLOR, "clock,4;apple,2;");
    // A level other than 0 makes it visible that Initialize also resets the level.
    round.currentLevel = 7;
    round.Initialize();
    EXPECT_EQ(round.CurrentLevel(), 0);
    EXPECT_FALSE(OfflineData::ContainsKey("items_color"));
    EXPECT_EQ(save.LocalData().ColorStrings, "clock,4;apple,2;");
    EXPECT_EQ(StoredColorStrings(), "clock,4;apple,2;");
    EXPECT_EQ(round.GetItemColor("clock"), 4);
    EXPECT_EQ(round.GetItemColor("book"), -1);

    // Without the legacy key the record's own map is used and nothing is written.
    OfflineData::ClearKey(SaveGameData::SAVE_GAME_DATA_KEY);
    // The stored record was just cleared, so a write by this call would make the key reappear. The
    // colours come from the record still held in memory.
    round.InitItemsColor();
    EXPECT_FALSE(OfflineData::ContainsKey(SaveGameData::SAVE_GAME_DATA_KEY));
    EXPECT_EQ(round.GetItemColor("apple"), 2);
}

TEST_F(RoundInfoTest, InvalidUtf8InTheRecordNeverStopsASaveNorLosesTheLegacyColours) {
    save.gameData.FriendsInvited = "12\xFF\xFE-34";  // a name the service sent damaged
    OfflineData::SetString(RoundInfo::ITEMS_COLOR, "clock,4;");
    EXPECT_NO_THROW(round.InitItemsColor());
    EXPECT_EQ(StoredColorStrings(), "clock,4;") << "the legacy value reached the stored record";
    EXPECT_FALSE(OfflineData::ContainsKey(RoundInfo::ITEMS_COLOR));
    EXPECT_NO_THROW(round.SetItemColor("book", 2));
    EXPECT_EQ(StoredColorStrings(), "clock,4;book,2;");
    SyncGameData back;
    ASSERT_TRUE(SyncGameData::FromJson(OfflineData::GetString(SaveGameData::SAVE_GAME_DATA_KEY, ""), back));
    // Each of the two bad bytes becomes its own U+FFFD, which is EF BF BD in UTF-8, so the
    // characters around them stay in place.
    EXPECT_EQ(back.FriendsInvited, "12\xEF\xBF\xBD\xEF\xBF\xBD-34") << "invalid bytes are replaced";
}

TEST_F(RoundInfoTest, LegacyColoursWithInvalidUtf8MoveOnceAndLaterColoursSurviveTheNextStart) {
    // The literal is split because a hex escape takes in every hex digit that follows: "\xFFad"
    // would be read as one oversized escape, since a and d are hex digits.
    OfflineData::SetString(RoundInfo::ITEMS_COLOR,
                           "clock,4;b\xFF"
                           "ad,2;apple,1;");
    round.InitItemsColor();
    EXPECT_FALSE(OfflineData::ContainsKey(RoundInfo::ITEMS_COLOR)) << "the old key must go";
    EXPECT_EQ(StoredColorStrings(), "clock,4;apple,1;") << "the valid colours are kept";
    EXPECT_EQ(ErrorsContaining("[OldData]"), 1u);
    round.SetItemColor("book", 3);  // a colour the player earns afterwards

    // The next start, from what was stored.
    SaveGameData reloaded;
    // Loads from the store and not from the fixture's save object, so only what was really written
    // can be seen.
    reloaded.LoadLocal();
    RoundInfo next;
    next.gameData = &reloaded;
    next.InitItemsColor();
    EXPECT_EQ(next.GetItemColor("book"), 3);
    EXPECT_EQ(next.GetItemColor("clock"), 4);
    EXPECT_EQ(reloaded.LocalData().ColorStrings, "clock,4;apple,1;book,3;");
}

TEST_F(RoundInfoTest, AnOldColourValueWithNothingReadableLeavesTheRecordsColours) {
    // Neither form yields a colour: one is an integer, and the text has a key that is not valid
    // UTF-8 and a piece without a comma. The old key still has to go, or each start would meet it
    // again.
    for (const bool asInt : {false, true}) {
        SCOPED_TRACE(asInt ? "a value of another kind" : "damaged text");
        save.gameData.ColorStrings = "book,3;";
        if (asInt) OfflineData::SetInt(RoundInfo::ITEMS_COLOR, 7);
        else OfflineData::SetString(RoundInfo::ITEMS_COLOR, "\xFF\xFE,1;junk");
        round.InitItemsColor();
        EXPECT_FALSE(OfflineData::ContainsKey(RoundInfo::ITEMS_COLOR));
        EXPECT_EQ(round.GetItemColor("book"), 3);
        // The record was changed only in memory above, so on the first pass this text must have
        // been written by InitItemsColor.
        EXPECT_EQ(StoredColorStrings(), "book,3;");
    }
}

TEST_F(RoundInfoTest, KeysTheStoredMapCannotHoldAreRefused) {
    round.SetItemColor("book", 3);
    // A comma separates key and colour and a semicolon ends an entry, so either inside a key would
    // split it on reading. "\xC3" is the first byte of a two-byte UTF-8 sequence whose second byte
    // is absent.
    for (const char* bad : {"a,b", "x;y", "", "\xC3"}) {
        // A fresh capture for each key ties the single expected log line to that one refusal.
        engine::LogCapture log;
        round.SetItemColor(bad, 5);
        EXPECT_EQ(round.GetItemColor(bad), -1) << bad;
        EXPECT_EQ(log.Lines().size(), 1u) << bad;
    }
    EXPECT_EQ(StoredColorStrings(), "book,3;");
    round.InitItemsColor();
    EXPECT_EQ(round.coloringItems.size(), 1u) << "what was kept reads back whole";
}

}  // namespace
}  // namespace Marrowick

namespace Marrowick {
TEST(GameSettingsTest, BuiltInValuesAreRestored) {
    // None of the built-in values is -9, so a field that the reset forgets shows up in the
    // comparison below.
    GameSettings::MaxHearts = GameSettings::ExtraHeartCap = GameSettings::BonusHeartTime = -9;
    GameSettings::FinishTutorialLevel = GameSettings::ExtraHeartsLevel = GameSettings::TutorialRewarded = -9;
    GameSettings::ExtraHeartsRewarded = GameSettings::AdsLevel = GameSettings::ExtraSeconds = -9;
    GameSettings::LoginReward = GameSettings::InvitedReward = -9;
    GameSettings::debugCode = "x";
    GameSettings::discordLink = "";
    GameSettings::Levels = std::vector<LevelInfoParams>{};
    GameSettings::EnableCheat(true);
    GameSettings::ResetToDefaults();
    const int ints[] = {
        GameSettings::MaxHearts,           GameSettings::ExtraHeartCap,    GameSettings::BonusHeartTime,
        GameSettings::FinishTutorialLevel, GameSettings::ExtraHeartsLevel, GameSettings::TutorialRewarded,
        GameSettings::ExtraHeartsRewarded, GameSettings::AdsLevel,         GameSettings::ExtraSeconds,
        GameSettings::LoginReward,         GameSettings::InvitedReward};
    // Written out by hand in the order of ints, so a changed constant in Defaults fails here too
    // instead of agreeing with itself.
    const int expected[] = {5, 5, 300, 4, 10, 4, 4, 10, 3, 5, 1};
    using D = GameSettings::Defaults;
    const int builtIn[] = {D::MaxHearts,        D::ExtraHeartCap,    D::BonusHeartTime,      D::FinishTutorialLevel,
                           D::ExtraHeartsLevel, D::TutorialRewarded, D::ExtraHeartsRewarded, D::AdsLevel,
                           D::ExtraSeconds,     D::LoginReward,      D::InvitedReward};
    for (size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(ints[i], expected[i]) << "field " << i;
        EXPECT_EQ(builtIn[i], expected[i]) << "the start value of field " << i;
    }
    EXPECT_EQ(GameSettings::debugCode, "");
    EXPECT_FALSE(GameSettings::discordLink.empty());
    EXPECT_FALSE(GameSettings::Levels.has_value()) << "absent, not merely empty";
    EXPECT_FALSE(GameSettings::EnableCheat());
    EXPECT_EQ(GameSettings::MAX_ENDING_PHRASE, 60);
    EXPECT_EQ(GameSettings::MAX_AI_TEXTS, 19);
    EXPECT_EQ(GameSettings::MAX_AI_ADVICE, 4);
    EXPECT_EQ(GameSettings::MAX_CORRECT_TEXTS, 3);
    EXPECT_EQ(GameSettings::HeartCap(), 10);
    EXPECT_EQ(GameSettings::HeartClockTolerance(), 1500);
}
}  // namespace Marrowick
