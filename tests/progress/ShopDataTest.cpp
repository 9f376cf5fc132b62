/*
 * Checks the colour shop: how the picker's list of colour IDs is read from and written to stored
 * text, how a catalogue is parsed, and how progress counters unlock entries. A catalogue fills
 * colorItems; a counter that reaches an entry's goal marks that entry as new and puts its ID into
 * pickerItems, the list that gets saved. The unlock and lookup tests fill both lists by hand, so
 * they do not depend on loading. The last test runs the shipped catalogue through the same loader
 * and then reads the raw JSON as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "ProgressFixture.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"

namespace Marrowick {
namespace {
using testsupport::OfflineData;

// The result of the hex parse is not checked here, so callers must pass a string that the parser
// accepts.
ColorItem Colour(int id, TargetGroup group, int amount, const char* hex = "#102030") {
    ColorItem c;
    c.ID = id;
    ShopData::TryParseHexColor(hex, c.color);
    c.targetGroup = group;
    c.targetAmount = amount;
    return c;
}

class ShopDataTest : public testsupport::ProgressTest {
protected:
    ShopData shop;
};

TEST_F(ShopDataTest, PickerTextLoadsAndSavesAsCommaSeparatedIds) {
    struct Case {
        // nullopt means the key is absent from the store, which is a different case from a stored
        // empty string.
        std::optional<std::string> stored;
        std::vector<int> picker;
        size_t errors;
    };
    // Unreadable parts are dropped one by one: "3,x,7" keeps 3 and 7 and logs one error. If
    // nothing is left, the list falls back to colour 0, silently for absent or blank text but with
    // an error for "x". Repeated IDs are kept once.
    const std::vector<Case> cases = {
        {"3,7", {3, 7}, 0},     {std::nullopt, {0}, 0}, {"", {0}, 0},  {"  ", {0}, 0},
        {"3,3,12", {3, 12}, 0}, {"3,x,7", {3, 7}, 1},   {"x", {0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<absent>"));
        // The store outlives a loop pass, so without this the absent case would read the text of
        // the case before it.
        OfflineData::ClearKey(ShopData::COLOR_PICKER_KEY);
        if (c.stored) OfflineData::SetString(ShopData::COLOR_PICKER_KEY, *c.stored);
        log.Clear();
        // 99 appears in no expected list, so it would show up if LoadLocal added to the old list
        // instead of replacing it.
        shop.pickerItems = {99};
        shop.LoadLocal();
        EXPECT_EQ(shop.pickerItems, c.picker);
        EXPECT_EQ(ErrorsContaining("[ShopData]"), c.errors);
    }
    shop.pickerItems = {12, 0, 5};
    shop.SaveLocal();
    EXPECT_EQ(OfflineData::GetString(ShopData::COLOR_PICKER_KEY, "?"), "12,0,5");
    // An empty list becomes empty text, which the cases above show loading back as {0}, not as an
    // empty list.
    shop.pickerItems.clear();
    EXPECT_EQ(shop.GetPickerItemString(), "");
}

TEST_F(ShopDataTest, PickerListOperations) {
    shop.pickerItems = {1, 2};
    // 2 is already in the list, so this call must change nothing.
    shop.AddColorIndexToPicker(2);
    shop.AddColorIndexToPicker(3);
    EXPECT_EQ(shop.pickerItems, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(shop.CanPickMoreColor());
    // The fourth entry fills the picker: with three there was still room, with four there is none.
    shop.AddColorIndexToPicker(4);
    EXPECT_FALSE(shop.CanPickMoreColor());
    shop.RemoveColorIndexFromPicker(2);
    shop.RemoveColorIndexFromPicker(42);
    EXPECT_EQ(shop.pickerItems, (std::vector<int>{1, 3, 4}));
    EXPECT_FALSE(shop.IsInPickerList(2));
    // A forced push keeps the length: 8 goes in front and the last entry, 4, drops out, even
    // though a list of three still has room. Only the empty list below grows, from none to one.
    shop.ForcePushToPicker(8);
    EXPECT_EQ(shop.pickerItems, (std::vector<int>{8, 1, 3}));
    shop.pickerItems.clear();
    shop.ForcePushToPicker(8);
    EXPECT_EQ(shop.pickerItems, std::vector<int>{8});
}

TEST_F(ShopDataTest, LookupsByIdAndPickerSlot) {
    // ID 7 appears twice on purpose: lookups must return the first match, at index 1.
    shop.colorItems = {Colour(0, TargetGroup::ALWAYS_UNLOCKED, 1), Colour(7, TargetGroup::FINISH_LEVEL, 2),
                       Colour(7, TargetGroup::SEND_GIFT, 1)};
    shop.pickerItems = {7, 55};
    EXPECT_EQ(shop.GetColorItemFromColorID(7), &shop.colorItems[1]);
    EXPECT_EQ(shop.GetColorItemFromColorID(55), nullptr);
    EXPECT_EQ(shop.GetColorIndexFromColorID(7), 1);
    EXPECT_EQ(shop.GetColorIndexFromColorID(55), -1);
    EXPECT_EQ(shop.GetColorItemFromPickerIndex(0), &shop.colorItems[1]);
    // Despite its name this returns the colour's ID, 7, and not its position in the catalogue,
    // which is 1.
    EXPECT_EQ(shop.GetColorIndexFromPicker(0), 7);
    EXPECT_EQ(shop.GetColorIndexFromPicker(1), -1);  // not in the catalogue
    EXPECT_EQ(shop.GetColorIndexFromPicker(2), -1);  // no such slot
    EXPECT_EQ(shop.GetColorItemFromPickerIndex(-1), nullptr);
}

TEST_F(ShopDataTest, NewUnlockIsTheFirstGoalInsideTheStep) {
    // Goals count when they lie above the old counter value and no higher than the new one. For
    // the step from 4 to 6, goal 4 is too low, index 1 belongs to another group, and index 2 with
    // goal 5 is taken before index 3 with goal 6.
    shop.colorItems = {Colour(0, TargetGroup::FINISH_LEVEL, 4), Colour(5, TargetGroup::WATCH_STORY, 5),
                       Colour(6, TargetGroup::FINISH_LEVEL, 5, "#1fb315"), Colour(7, TargetGroup::FINISH_LEVEL, 6)};
    shop.pickerItems = {0};
    EXPECT_EQ(shop.GetUnlockedNewItem(TargetGroup::FINISH_LEVEL, 4, 4), -1);
    EXPECT_EQ(shop.GetUnlockedNewItem(TargetGroup::FINISH_LEVEL, 5, 5), -1) << "lower bound is exclusive";
    EXPECT_FALSE(shop.HasNewItems());

    EXPECT_EQ(shop.GetUnlockedNewItem(TargetGroup::FINISH_LEVEL, 4, 6), 2);
    EXPECT_EQ(shop.unlockedItem.type, RewardType::COLOR);
    // The reward's text is written again from the parsed colour, so the lower-case "#1fb315" comes
    // back in upper case.
    EXPECT_EQ(shop.unlockedItem.value, "#1FB315");
    EXPECT_EQ(shop.unlockedItem.itemIndex, 2);
    EXPECT_TRUE(shop.colorItems[2].isNew);
    EXPECT_FALSE(shop.colorItems[3].isNew) << "only one colour per step";
    EXPECT_EQ(shop.NewItemsCount(), 1);
    EXPECT_TRUE(shop.HasNewItems());
    // The call returns the catalogue index, 2, but the picker receives the colour's ID, 6.
    EXPECT_EQ(shop.pickerItems, (std::vector<int>{0, 6}));
    shop.ResetNewItem();
    EXPECT_FALSE(shop.HasNewItems());

    EXPECT_EQ(shop.GetUnlockedNewItem(TargetGroup::FINISH_LEVEL, 3, 4), 0) << "upper bound is inclusive";
}

TEST_F(ShopDataTest, UnlockAppendsWhileThereIsRoomElsePushesToTheFront) {
    shop.colorItems = {Colour(0, TargetGroup::ALWAYS_UNLOCKED, 1), Colour(9, TargetGroup::SEND_GIFT, 1)};
    shop.pickerItems = {1, 2};
    shop.GetUnlockedNewItem(TargetGroup::SEND_GIFT, 0, 1);
    EXPECT_EQ(shop.pickerItems, (std::vector<int>{1, 2, 9}));
    // The same step is run again with a full picker. The colour is pushed a second time, so the
    // caller must pass each step of a counter just once.
    shop.pickerItems = {1, 2, 3, 4};
    shop.GetUnlockedNewItem(TargetGroup::SEND_GIFT, 0, 1);
    EXPECT_EQ(shop.pickerItems, (std::vector<int>{9, 1, 2, 3}));
}

TEST_F(ShopDataTest, HeartRewardOpensTheUnlockPopup) {
    std::vector<int> popups;
    // The hook holds a reference to the local list, so it must not be called after this test has
    // ended.
    ServiceHooks::Get().showPopup = [&](int type) { popups.push_back(type); };
    // Starting from another type makes the change to HEARTS visible.
    shop.unlockedItem.type = RewardType::COLOR;
    shop.TriggerTutorialRewarded();
    EXPECT_EQ(shop.unlockedItem.type, RewardType::HEARTS);
    EXPECT_EQ(popups, std::vector<int>{110});
}

TEST_F(ShopDataTest, UnlockedFollowsProgressAgainstTheGoal) {
    SaveGameData save;
    save.gameData.LevelsUnlocked = 5;
    EXPECT_TRUE(shop.IsUnlocked(Colour(1, TargetGroup::FINISH_LEVEL, 5), save));
    EXPECT_FALSE(shop.IsUnlocked(Colour(1, TargetGroup::FINISH_LEVEL, 6), save));
    EXPECT_TRUE(shop.IsUnlocked(Colour(1, TargetGroup::ALWAYS_UNLOCKED, 1), save));
    // A goal without a group behaves as if its counter stood at 0: an amount of 0 is met, an
    // amount of 1 is not.
    EXPECT_TRUE(shop.IsUnlocked(Colour(1, TargetGroup::NONE, 0), save));
    EXPECT_FALSE(shop.IsUnlocked(Colour(1, TargetGroup::NONE, 1), save));
}

TEST_F(ShopDataTest, BadCatalogueIsLoggedAndTheOldOneKept) {
    shop.colorItems = {Colour(0, TargetGroup::ALWAYS_UNLOCKED, 1)};
    // Each text breaks one rule: no item list, a colour that is not hex, an unknown group name, a
    // missing amount, then numbers out of range. 4294967297 is 2^32 + 1, which would pass as a
    // valid 1 if it were cut to 32 bits.
    const char* bad[] = {
        R"({})",
        R"({"colorItems":[{"ID":1,"color":"red","targetGroup":"FINISH_LEVEL","targetAmount":1}]})",
        R"({"colorItems":[{"ID":1,"color":"#102030","targetGroup":"SOMEWHERE","targetAmount":1}]})",
        R"({"colorItems":[{"ID":1,"color":"#102030","targetGroup":1}]})",
        // Numbers no int can hold (converting them was undefined).
        R"({"colorItems":[{"ID":1e300,"color":"#102030","targetGroup":1,"targetAmount":1}]})",
        R"({"colorItems":[{"ID":1,"color":"#102030","targetGroup":-1e300,"targetAmount":1}]})",
        R"({"colorItems":[{"ID":1,"color":"#102030","targetGroup":1,"targetAmount":4294967297}]})",
    };
    for (const char* text : bad) {
        // Errors are counted per text, so those of the text before must go first.
        log.Clear();
        EXPECT_FALSE(shop.LoadCatalogue(nlohmann::json::parse(text))) << text;
        EXPECT_EQ(ErrorsContaining("[ShopData]"), 1u) << text;
        EXPECT_EQ(shop.colorItems.size(), 1u);
    }
    EXPECT_FALSE(shop.LoadCatalogueFile("/nonexistent/colors.json"));
    // The group may also be given as a number, here 3 for SEND_GIFT, and eight hex digits carry
    // alpha last. With no paintColor in the entry, white is used.
    EXPECT_TRUE(shop.LoadCatalogue(nlohmann::json::parse(
        R"({"colorItems":[{"ID":4,"color":"#10203040","targetGroup":3,"targetAmount":2,"texture":"dots"}]})")));
    ASSERT_EQ(shop.colorItems.size(), 1u);
    EXPECT_EQ(shop.colorItems[0].targetGroup, TargetGroup::SEND_GIFT);
    EXPECT_EQ(engine::Color32::From(shop.colorItems[0].color), (engine::Color32{0x10, 0x20, 0x30, 0x40}));
    EXPECT_EQ(shop.colorItems[0].paintColor, engine::Color::White());
    EXPECT_EQ(shop.colorItems[0].texture, "dots");
}

// The shipped catalogue: enough colours, colour 0 free from the start, every goal reachable,
// patterns present, and no colour the classifier would read as blank paper.
TEST(ShippedCatalogueTest, ColoursAreUsableByTheGameAndTheClassifier) {
    const std::filesystem::path dir = std::filesystem::path(MW_CONTENT_DIR) / "shop";
    ShopData shop;
    ASSERT_TRUE(shop.LoadCatalogueFile(dir / "colors.json"));
    ASSERT_GE(shop.colorItems.size(), 16u);

    const ColorItem* first = shop.GetColorItemFromColorID(0);
    ASSERT_NE(first, nullptr);
    SaveGameData fresh;
    EXPECT_TRUE(shop.IsUnlocked(*first, fresh)) << "colour 0 must be unlocked on a fresh save";
    EXPECT_EQ(shop.GetColorIndexFromColorID(0), 0) << "colour 0 is the never-announced first item";

    std::set<int> ids;
    std::set<TargetGroup> groups;
    int patterned = 0;
    for (const auto& item : shop.colorItems) {
        SCOPED_TRACE(item.name);
        EXPECT_TRUE(ids.insert(item.ID).second) << "duplicate ID " << item.ID;
        // Only red is compared, the channel that the single-channel canvas keeps. 242 is 0xF2, so
        // "#F2..." passes and "#F3..." fails.
        EXPECT_LE(engine::Color32::From(item.color).r, 242);
        // A patterned entry without a paintColor loads as white, red 255, and fails here, so
        // patterned entries must name one.
        EXPECT_LE(engine::Color32::From(item.paintColor).r, 242);
        EXPECT_NE(item.targetGroup, TargetGroup::NONE);
        EXPECT_GE(item.targetAmount, 1);
        groups.insert(item.targetGroup);
        if (!item.texture.empty()) {
            ++patterned;
            EXPECT_TRUE(std::filesystem::is_regular_file(dir / "patterns" / (item.texture + ".png"))) << item.texture;
        }
    }
    // NONE is ruled out above, so the seven distinct values are all real counters.
    EXPECT_EQ(groups.size(), 7u) << "every counter unlocks something";
    EXPECT_GE(patterned, 3);

    // The raw file too, in case the loader ever clamps or rounds.
    std::ifstream in(dir / "colors.json");
    auto raw = nlohmann::json::parse(in);
    for (const auto& item : raw["colorItems"]) {
        for (const char* key : {"color", "paintColor"}) {
            if (!item.contains(key)) continue;
            std::string hex = item[key].get<std::string>();
            // Takes the two digits after the '#': "#1FB315" gives "1F", which is 31.
            EXPECT_LE(std::stoi(hex.substr(1, 2), nullptr, 16), 242) << item["name"] << " " << key;
        }
    }
}

}  // namespace
}  // namespace Marrowick
