#pragma once
// Turns outside events (login, invited friends, unlocks, a cloud sync) into rewards and
// screen changes. Its handlers are bound to event channels in the scene.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace Marrowick {

class SaveGameData;
class ShopData;
class RoundInfo;

class RewardListener : public engine::Behaviour {
public:
    static constexpr const char* FIRST_LOGIN = "FIRST_LOGIN";

    SaveGameData* saveGameData = nullptr;
    ShopData* shopData = nullptr;
    RoundInfo* roundInfo = nullptr;

    // Loads the level a synced record reached (episode check, fade, load): set by the level flow.
    static inline std::function<void(int levelIndex)> reloadLevel;

    void OnLoginSuccess();
    void OnFriendsInvitedResponse(const std::string& friendsIds);
    void OnInviteFriendRewarded(int friends);
    void OnUnlockedItem(int itemID);
    void OnSynchronizeLevel();
};

}  // namespace Marrowick
