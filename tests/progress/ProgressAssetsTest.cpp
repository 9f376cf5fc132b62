/*
 * Loads the save game, shop and round catalogue through the engine's asset database and checks
 * that their references meet. Types are registered first, then the shop folder, the event channels
 * and the two assets that name each other; the first Get then resolves the links. After that a
 * fresh save is loaded and levels are finished one at a time, to see that the colour goals in the
 * shop data unlock items through the wired channel.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/DataAsset.h"
#include "engine/core/Engine.h"
#include "progress/RoundInfo.h"
#include "ProgressFixture.h"
#include "progress/ProgressTypes.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"

namespace Marrowick {
namespace {

// The shared assets made from asset files, wired to each other and to their channels,
// with the shipped colour catalogue.
class ProgressAssetsTest : public testsupport::ProgressTest {};

TEST_F(ProgressAssetsTest, AssetFilesWireTheSaveGameShopAndRoundCatalogue) {
    engine::Engine eng;
    RegisterEventChannels();
    RegisterProgressTypes();
    auto& db = eng.assets();
    ASSERT_EQ(db.AddFolder(std::string(MW_CONTENT_DIR) + "/shop"), 1);
    for (const char* channel : {"HeartChanged", "SynchronizeLevel"})
        ASSERT_TRUE(db.Register({{"name", channel}, {"type", "BasicEvent"}}));
    for (const char* channel : {"HeartAddedAnim", "UnlockedItem"})
        ASSERT_TRUE(db.Register({{"name", channel}, {"type", "IntEvent"}}));
    // The references form a ring: this asset names RoundInfo, which is registered only afterwards
    // and names this one back. Both must end up pointing at the same instances.
    ASSERT_TRUE(db.Register(nlohmann::json::parse(R"({"name":"SaveGameData","type":"SaveGameData","fields":{
        "shopData":"ShopData","roundInfo":"RoundInfo","HeartChangedEvent":"HeartChanged",
        "SynchronizeLevelEvent":"SynchronizeLevel","HeartAddedAnimEvent":"HeartAddedAnim",
        "UnlockedItemEvent":"UnlockedItem"}})")));
    ASSERT_TRUE(db.Register(
        nlohmann::json::parse(R"({"name":"RoundInfo","type":"RoundInfo","fields":{"gameData":"SaveGameData"}})")));

    // Drops earlier log lines, so the emptiness check below covers only what resolving the
    // references reports.
    log.Clear();
    auto* save = db.Get<SaveGameData>("SaveGameData");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(log.Empty()) << log.Texts().front();
    auto* shop = db.Get<ShopData>("ShopData");
    auto* round = db.Get<RoundInfo>("RoundInfo");
    EXPECT_EQ(save->shopData, shop);
    EXPECT_EQ(save->roundInfo, round);
    EXPECT_EQ(round->gameData, save);
    EXPECT_EQ(save->UnlockedItemEvent, db.Get<IntEvent>("UnlockedItem"));
    EXPECT_EQ(save->HeartChangedEvent, db.Get<BasicEvent>("HeartChanged"));
    ASSERT_GE(shop->colorItems.size(), 16u);

    testsupport::IntProbe unlocked;
    save->UnlockedItemEvent->RegisterListener(&unlocked);
    save->LoadLocal();
    // A save with no stored data starts with item 0 alone in the picker, which is why the goal
    // search below begins at index 1.
    EXPECT_EQ(shop->pickerItems, std::vector<int>{0});
    // Finishing levels walks through the shipped FINISH_LEVEL goals.
    size_t goals = 0;
    // Levels rise by one, so a goal is met exactly when the count equals its targetAmount.
    for (int levels = 1; levels <= 50; ++levels) {
        save->LevelsUnlock(levels);
        for (size_t i = 1; i < shop->colorItems.size(); ++i) {
            const ColorItem& c = shop->colorItems[i];
            if (c.targetGroup == TargetGroup::FINISH_LEVEL && c.targetAmount == levels) {
                // Has to stop the test here, because back() on an empty vector is undefined.
                ASSERT_FALSE(unlocked.values.empty()) << "no unlock at " << levels;
                EXPECT_EQ(unlocked.values.back(), static_cast<int>(i));
                // The item just unlocked also becomes the selected colour.
                EXPECT_EQ(save->ColorIndex(), c.ID);
                ++goals;
            }
        }
    }
    EXPECT_GE(goals, 3u);
    // Equal numbers mean that no unlock was raised twice or without a level goal.
    EXPECT_EQ(unlocked.values.size(), goals);
    EXPECT_EQ(shop->ColorPickerCount(), ShopData::MAX_PICKER_COLORS);
}

}  // namespace
}  // namespace Marrowick
