/*
 * Pays out hearts for a first login and for invited friends, passes unlocks on to the shop and
 * moves the game to the level of a synced record. AddHearts changes the save game in memory only,
 * so both reward paths end in a save, directly or through AddFriendsInvite. A handler whose assets
 * are not wired does nothing.
 */
#include "progress/RewardListener.h"

#include <algorithm>
#include <cstdint>

#include "core/Logger.h"
#include "core/OfflineData.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;

namespace {
constexpr const char* kTag = "[RewardListener]";
}

void RewardListener::OnLoginSuccess() {
    if (!saveGameData || OfflineData::ContainsKey(FIRST_LOGIN)) return;
    saveGameData->AddHearts(GameSettings::LoginReward);
    // The record first: a kill between the two leaves the marker unwritten and the reward
    // retried, never a marker without the hearts.
    saveGameData->SaveLocal();
    OfflineData::SetInt(FIRST_LOGIN, 1);
}

void RewardListener::OnFriendsInvitedResponse(const std::string& friendsIds) {
    if (!saveGameData) return;
    int counted = 0;
    size_t start = 0;
    while (start <= friendsIds.size()) {
        size_t comma = friendsIds.find(',', start);
        std::string id = friendsIds.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Ids are added as they are found, so a repeat inside one reply counts once too: with 7
        // and 9 both new, "7,9,,7" gives counted = 2 and a single call to OnInviteFriendRewarded.
        if (!id.empty() && !saveGameData->HasInvitedFriend(id)) {
            saveGameData->AddInvitedFriend(id);
            ++counted;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (counted > 0) OnInviteFriendRewarded(counted);
}

void RewardListener::OnInviteFriendRewarded(int friends) {
    if (!saveGameData) return;
    const int64_t hearts = static_cast<int64_t>(friends) * GameSettings::InvitedReward;
    // The product is formed in 64 bits and then limited, since AddHearts takes an int.
    saveGameData->AddHearts(static_cast<int>(std::clamp<int64_t>(hearts, INT32_MIN, INT32_MAX)));
    saveGameData->AddFriendsInvite(friends);
}

void RewardListener::OnUnlockedItem(int /*itemID*/) {
    if (shopData) shopData->ShowNextAnnouncement();
}

void RewardListener::OnSynchronizeLevel() {
    if (!saveGameData || !roundInfo) return;
    const int levels = GameSettings::Levels ? static_cast<int>(GameSettings::Levels->size()) : 0;
    // This also keeps the clamp below valid, which needs its upper bound, levels - 1, not to fall
    // under 0.
    if (levels <= 0) {
        Logger::Error("No level table to reload the synced level from", kTag);
        return;
    }
    // A record with every level won points past the table: stay on its last level.
    roundInfo->SetLevel(std::clamp(saveGameData->LevelsUnlock(), 0, levels - 1));
    if (reloadLevel) reloadLevel(roundInfo->CurrentLevel());
}

}  // namespace Marrowick
