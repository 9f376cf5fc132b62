// Invited friends: each id rewarded once, compared whole against the stored list.
#include <gtest/gtest.h>

#include <climits>

#include "ProgressFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "progress/RewardListener.h"
#include "progress/SaveGameData.h"

namespace Marrowick {
namespace {

class RewardListenerTest : public testsupport::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        listener = engine::GameObject::Create("Rewards")->AddComponent<RewardListener>();
        listener->saveGameData = &save;
    }
    engine::Engine eng;
    SaveGameData save;
    RewardListener* listener = nullptr;
};

TEST_F(RewardListenerTest, InvitedIdsAreRewardedOnceComparedWhole) {
    struct Case {
        const char* stored;
        const char* invited;
        int rewarded;
        const char* after;
    };
    const Case cases[] = {
        {"123", "12", 1, "123-12"},  // a prefix of a stored id is another friend
        {"123", "23", 1, "123-23"},  // so is a suffix
        {"1234-55", "123,55,5", 2, "1234-55-123-5"},
        {"", "12,12", 1, "12"},    // twice in one list
        {"7-8", "7-8", 0, "7-8"},  // an id holding a "-" is found again
        {"", ",,", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " + " + c.invited);
        save.gameData = SyncGameData();
        save.gameData.FriendsInvited = c.stored;
        const int hearts = save.Hearts();
        listener->OnFriendsInvitedResponse(c.invited);
        EXPECT_EQ(save.LocalData().FriendsInvitedCount, c.rewarded);
        EXPECT_EQ(save.Hearts(), hearts + c.rewarded * GameSettings::InvitedReward);
        EXPECT_EQ(save.FriendsInvited(), c.after);
    }
}

TEST_F(RewardListenerTest, InviteRewardsSaturate) {
    save.gameData.FriendsInvitedCount = INT_MAX - 1;
    GameSettings::InvitedReward = INT_MAX;
    listener->OnInviteFriendRewarded(3);
    EXPECT_EQ(save.LocalData().FriendsInvitedCount, INT_MAX);
    EXPECT_EQ(save.Hearts(), INT_MAX);
}

}  // namespace
}  // namespace Marrowick
