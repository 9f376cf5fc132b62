#pragma once
// The player's progress while the game runs, kept under "SAVE_GAME_DATA".
#include <string>

#include "core/events/Channels.h"
#include "engine/core/DataAsset.h"
#include "progress/SyncGameData.h"
#include "progress/TargetGroup.h"

namespace Marrowick {

class ShopData;
class RoundInfo;

class SaveGameData : public engine::DataAsset {
public:
    static constexpr const char* SAVE_GAME_DATA_KEY = "SAVE_GAME_DATA";
    // Holds the latest stored record that could not be read, so it is never lost.
    static constexpr const char* SAVE_GAME_DATA_BACKUP_KEY = "SAVE_GAME_DATA_BACKUP";
    // The record as last saved; read when "SAVE_GAME_DATA" cannot be.
    static constexpr const char* SAVE_GAME_DATA_LAST_GOOD_KEY = "SAVE_GAME_DATA_LAST_GOOD";

    // Links to other assets and channels, wired by name from asset files. Any of them may stay
    // null; the methods test each before using it.
    ShopData* shopData = nullptr;
    RoundInfo* roundInfo = nullptr;
    BasicEvent* HeartChangedEvent = nullptr;
    BasicEvent* SynchronizeLevelEvent = nullptr;
    IntEvent* HeartAddedAnimEvent = nullptr;
    IntEvent* UnlockedItemEvent = nullptr;
    // Writing here directly, or through LocalData(), raises no event, checks no unlock and saves
    // nothing.
    SyncGameData gameData;

    int Hearts() const { return gameData.Hearts; }
    int LevelsUnlock() const { return gameData.LevelsUnlocked; }
    void LevelsUnlock(int value);
    int RetentionDay() const { return gameData.RetentionDay; }
    const std::string& CountDownTime() const { return gameData.CountDownTime; }
    int ColorIndex() const { return gameData.ColorIndex; }
    const std::string& FriendsInvited() const { return gameData.FriendsInvited; }
    SyncGameData& LocalData() { return gameData; }
    const SyncGameData& LocalData() const { return gameData; }

    void LoadLocal();
    void SaveLocal();
    std::string GetJSON() const { return gameData.ToJson(); }

    // Whether `ID` is one of the ids in FriendsInvited (compared whole).
    bool HasInvitedFriend(const std::string& ID) const;
    void AddInvitedFriend(const std::string& ID);
    void AddFriendsInvite(int n);
    void AddGiftsSent(int n);
    void FinishWatchStory();
    void NextDay();
    void SetColor(int index) { gameData.ColorIndex = index; }

    int GetTargetProgress(TargetGroup group) const;
    void CheckUnlockedItem(TargetGroup group, int oldValue, int newValue);

    // Hearts.
    void AddHearts(int additional);
    // Raises the change event when hearts were credited, and stays silent otherwise.
    void RefreshHeart();

    bool IsConflictWith(const SyncGameData& newData) const;
    void SyncWithData(SyncGameData newData);

private:
    // RefreshHeart without the event; true when it credited hearts.
    bool CreditRefill();
    // Adds n to a counter, saturating at the int range, with its unlock check; saves.
    void AddToCounter(int& counter, TargetGroup group, int n);
    void RaiseHeartChanged();
};

}  // namespace Marrowick
