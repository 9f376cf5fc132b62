// Rewards: the login reward's order of writes, invited friends, queued unlock announcements,
// the stored picker list and the colour cells.
#include <gtest/gtest.h>

#include "core/OfflineData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIGraphics.h"
#include "core/GameSettings.h"
#include "progress/ProgressFixture.h"
#include "progress/RewardListener.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"
#include "progress/ShopItem.h"

namespace Marrowick {
namespace {
using Quillfen::Utilities::OfflineData;

// The shop reads a colour by its group and the amount at which that group unlocks it, so a row
// made here says, for instance, that colour 3 opens at level 4. Fields not set here keep the
// defaults of ColorItem.
ColorItem Colour(int id, TargetGroup group, int amount) {
    ColorItem c;
    c.ID = id;
    c.targetGroup = group;
    c.targetAmount = amount;
    return c;
}

class RewardsTest : public testsupport::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // IDs have gaps on purpose, so an ID cannot pass for a position: colour 3 sits at index 1,
        // colour 7 at index 2. The tests below rely on these amounts, 4 and 6 for the level group.
        shop.colorItems = {Colour(0, TargetGroup::ALWAYS_UNLOCKED, 1), Colour(3, TargetGroup::FINISH_LEVEL, 4),
                           Colour(7, TargetGroup::FINISH_LEVEL, 6), Colour(9, TargetGroup::WATCH_STORY, 1)};
        save.shopData = &shop;
        save.UnlockedItemEvent = &unlocked;
        save.LoadLocal();
        // Popups are recorded by type instead of opened, so a test can tell both that one was
        // asked for and how often.
        ServiceHooks::Get().showPopup = [this](int type) { popups.push_back(type); };
        listener = engine::GameObject::Create("Rewards")->AddComponent<RewardListener>();
        listener->saveGameData = &save;
        listener->shopData = &shop;
    }
    // Loads into a second SaveGameData, so the number comes from what was written to storage and
    // not from the hearts that the fixture's save holds in memory.
    int StoredHearts() {
        SaveGameData reread;
        reread.LoadLocal();
        return reread.Hearts();
    }

    engine::Engine eng;
    ShopData shop;
    SaveGameData save;
    IntEvent unlocked;
    RewardListener* listener = nullptr;
    std::vector<int> popups;
};

TEST_F(RewardsTest, LoginRewardIsSavedBeforeItsMarkerAndGivenOnce) {
    const int before = save.Hearts();
    listener->OnLoginSuccess();
    EXPECT_TRUE(OfflineData::ContainsKey(RewardListener::FIRST_LOGIN));
    // Reading storage right after the marker is found shows that the reward did not stay in memory
    // only. If the marker alone were stored, a restart would find the login already rewarded and
    // the hearts gone.
    EXPECT_EQ(StoredHearts(), before + GameSettings::LoginReward) << "a kill now keeps the hearts";
    listener->OnLoginSuccess();
    EXPECT_EQ(save.Hearts(), before + GameSettings::LoginReward);
}

TEST_F(RewardsTest, InvitedFriendsAreRewardedOncePerNewId) {
    save.AddInvitedFriend("111");
    const int before = save.Hearts();
    // 111 is already known and the gap between the two commas is no id, so only 222 and 333 pay:
    // two rewards and a count of 2.
    listener->OnFriendsInvitedResponse("111,222,,333");
    EXPECT_EQ(save.Hearts(), before + 2 * GameSettings::InvitedReward);
    EXPECT_EQ(save.LocalData().FriendsInvitedCount, 2);
    listener->OnFriendsInvitedResponse("222");
    EXPECT_EQ(save.LocalData().FriendsInvitedCount, 2);
}

TEST_F(RewardsTest, ColourAndHeartMilestoneOfOneStepAreAnnouncedOneAfterTheOther) {
    // The scene binds the unlock channel to the listener.
    struct Forward : GameEventListenerBase<int> {
        RewardListener* to = nullptr;
        void OnEventRaised(int id) override { to->OnUnlockedItem(id); }
    } forward;
    forward.to = listener;
    // The channel is a fixture member and outlives this local listener, so the listener has to be
    // unregistered again before the test returns.
    unlocked.RegisterListener(&forward);
    save.LevelsUnlock(GameSettings::FinishTutorialLevel);  // level 4: colour 3 and the tutorial hearts
    unlocked.UnregisterListener(&forward);

    ASSERT_EQ(shop.announcements.size(), 2u);
    EXPECT_EQ(shop.unlockedItem.type, RewardType::COLOR) << "the colour first";
    // This is the position in colorItems, not the ID: colour 3 is the second row.
    EXPECT_EQ(shop.unlockedItem.itemIndex, 1);
    EXPECT_FALSE(popups.empty());
    // Emptied so that the next comparison sees only the popup that finishing the colour asks for.
    popups.clear();
    shop.FinishAnnouncement(shop.unlockedItem.serial);
    EXPECT_EQ(popups, std::vector<int>{ShopData::POPUP_UNLOCKED}) << "the popup comes back for the hearts";
    EXPECT_EQ(shop.unlockedItem.type, RewardType::HEARTS);
    // One below the serial now showing stands for the colour that was just finished. Finishing by
    // serial lets the shop tell a repeated collect from the first one, so the hearts stay queued.
    const int stale = shop.unlockedItem.serial - 1;
    shop.FinishAnnouncement(stale);
    EXPECT_EQ(shop.announcements.size(), 1u) << "a second collect of the colour drops nothing";
    shop.FinishAnnouncement(shop.unlockedItem.serial);
    EXPECT_TRUE(shop.announcements.empty());
}

// Entries that are no number or not in the catalogue drop out, repeats keep their first place, and
// a list left with nothing becomes {0}. In "0,3,7,42,9" the 42 goes first, so 9 still gets the
// fourth place.
TEST_F(RewardsTest, StoredPickerListIsCleanedOnLoad) {
    struct Case {
        const char* stored;
        std::vector<int> picker;
    };
    const Case cases[] = {
        {"3,7", {3, 7}},
        {"", {0}},
        {"  ", {0}},
        {"3,x,9", {3, 9}},              // a damaged entry
        {"3,42", {3}},                  // a colour the catalogue no longer has
        {"3,3,7,3", {3, 7}},            // repeats
        {"0,3,7,9,0,3", {0, 3, 7, 9}},  // more ids than slots
        {"0,3,7,42,9", {0, 3, 7, 9}},
        {"42,x", {0}},
        {"99999999999999", {0}},
    };
    for (const Case& c : cases) {
        OfflineData::SetString(ShopData::COLOR_PICKER_KEY, c.stored);
        // The same shop loads every case, so a load has to replace the picker list; ids left from
        // the case before would fail the comparison.
        shop.LoadLocal();
        EXPECT_EQ(shop.pickerItems, c.picker) << "stored \"" << c.stored << "\"";
    }
}

TEST_F(RewardsTest, ColourCellSwitchesItsMarksAndTheBadgeCountsNewColours) {
    auto* cellObject = engine::GameObject::Create("Cell");
    auto* cell = cellObject->AddComponent<ShopItem>();
    auto* lock = engine::GameObject::Create("Lock", cellObject->transform());
    cell->LockedIcon = engine::Ref<engine::GameObject>(lock);
    cell->SetLocked(true);
    EXPECT_TRUE(cell->IsLocked());
    EXPECT_FALSE(cell->IsChosen()) << "no chosen mark object: not chosen";
    cell->SetLocked(false);
    EXPECT_FALSE(cell->IsLocked());
    ShopItem* pressed = nullptr;
    // No handler is set yet, so this press must pass without calling one.
    cell->OnPressed();
    cell->ButtonClicked = [&](ShopItem* c) { pressed = c; };
    cell->OnPressed();
    EXPECT_EQ(pressed, cell);

    auto* badgeObject = engine::GameObject::Create("Badge");
    // The object stays inactive while the badge gets its shop, dot and number, so that they are in
    // place when activation first runs it.
    badgeObject->SetActive(false);
    auto* badge = badgeObject->AddComponent<ShopNotify>();
    auto* dot = engine::GameObject::Create("Dot", badgeObject->transform());
    badge->shopData = &shop;
    badge->Notification = engine::Ref<engine::GameObject>(dot);
    badge->Number = engine::GameObject::Create("N", badgeObject->transform())->AddComponent<engine::Text>();
    badgeObject->SetActive(true);
    EXPECT_FALSE(dot->activeSelf());
    // Going from 0 to 6 passes the goals of both colour 3 and colour 7, yet only one becomes new,
    // hence the "1" below.
    shop.GetUnlockedNewItem(TargetGroup::FINISH_LEVEL, 0, 6);
    // Switching the object off and on makes the badge look at the shop again.
    badgeObject->SetActive(false);
    badgeObject->SetActive(true);
    EXPECT_TRUE(dot->activeSelf());
    EXPECT_EQ(badge->Number->GetText(), "1") << "one colour per step";
}

}  // namespace
}  // namespace Marrowick
