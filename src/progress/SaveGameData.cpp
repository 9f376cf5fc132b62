#include "progress/SaveGameData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "core/Logger.h"
#include "core/OfflineData.h"
#include "progress/LocalClock.h"
#include "progress/ServiceHooks.h"
#include "progress/ShopData.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;

namespace {
constexpr const char* kTag = "[SaveGameData]";

// The stored form of a countdown moment; one outside the readable date range (a re-based
// moment far in the past or future) restarts the countdown from now instead.
std::string CountDownText(DateTime moment, DateTime now, int interval) {
    // Writes the moment and reads it back, so a text that a later load couldn't parse is never
    // stored.
    std::string text = ToLongDateString(moment);
    DateTime check;
    if (TryParseLongDate(text, check)) return text;
    Logger::Error("Countdown moment " + text + " is out of range; restarting from now", "[Hearts]");
    return ToLongDateString(AddSeconds(now, interval));
}
}  // namespace

void SaveGameData::LoadLocal() {
    if (!OfflineData::ContainsKey(SAVE_GAME_DATA_KEY)) {
        gameData = SyncGameData();
    } else {
        std::string text = OfflineData::GetString(SAVE_GAME_DATA_KEY, "");
        std::string error;
        SyncGameData record;
        if (SyncGameData::FromJson(text, record, &error)) {
            gameData = std::move(record);
        } else {
            // An empty text (a value of another kind) has nothing to keep; an older backup stays.
            if (!text.empty()) OfflineData::SetString(SAVE_GAME_DATA_BACKUP_KEY, text);
            SyncGameData good;
            const bool restored = OfflineData::ContainsKey(SAVE_GAME_DATA_LAST_GOOD_KEY) &&
                                  SyncGameData::FromJson(OfflineData::GetString(SAVE_GAME_DATA_LAST_GOOD_KEY, ""), good);
            Logger::Error("Stored save record is unreadable (" + error + "); kept under " + SAVE_GAME_DATA_BACKUP_KEY +
                              (restored ? ", going on from the last good copy" : ", no good copy: starting a new record"),
                          kTag);
            gameData = restored ? std::move(good) : SyncGameData();
        }
    }
    const bool credited = CreditRefill();
    if (credited) RaiseHeartChanged();
    if (shopData) shopData->LoadLocal();
    // Hearts the refill gave are kept: a clock set back before the next save must not take them.
    if (credited) SaveLocal();
}

void SaveGameData::SaveLocal() {
    const std::string text = gameData.ToJson();
    OfflineData::SetString(SAVE_GAME_DATA_KEY, text);
    // A second copy, for a start that finds the record damaged.
    OfflineData::SetString(SAVE_GAME_DATA_LAST_GOOD_KEY, text);
    if (shopData) shopData->SaveLocal();
}

void SaveGameData::LevelsUnlock(int value) {
    if (value <= gameData.LevelsUnlocked) return;
    CheckUnlockedItem(TargetGroup::FINISH_LEVEL, gameData.LevelsUnlocked, value);
    gameData.LevelsUnlocked = value;
    if (value == GameSettings::FinishTutorialLevel || value == GameSettings::ExtraHeartsLevel) {
        // The milestone's hearts are saved with the level count; the popup only announces them,
        // so a game killed before Collect keeps them.
        const int amount = value == GameSettings::FinishTutorialLevel ? GameSettings::TutorialRewarded
                                                                      : GameSettings::ExtraHeartsRewarded;
        AddHearts(amount);
        if (shopData) shopData->TriggerTutorialRewarded(amount);
    }
    SaveLocal();
}

bool SaveGameData::HasInvitedFriend(const std::string& ID) const {
    if (ID.empty()) return false;
    const std::string& field = gameData.FriendsInvited;
    // The id whole, between "-" or the ends: "12" is not in "1234", and an id holding a "-"
    // is still found after it was stored.
    for (size_t at = field.find(ID); at != std::string::npos; at = field.find(ID, at + 1)) {
        const size_t end = at + ID.size();
        if ((at == 0 || field[at - 1] == '-') && (end == field.size() || field[end] == '-')) return true;
    }
    return false;
}

void SaveGameData::AddInvitedFriend(const std::string& ID) {
    if (ID.empty() || HasInvitedFriend(ID)) return;
    std::string& field = gameData.FriendsInvited;
    field = field.empty() ? ID : field + "-" + ID;
}

void SaveGameData::AddToCounter(int& counter, TargetGroup group, int n) {
    const int old = counter;
    const int next = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(old) + n, INT32_MIN, INT32_MAX));
    CheckUnlockedItem(group, old, next);
    counter = next;
    SaveLocal();
}

void SaveGameData::AddFriendsInvite(int n) {
    AddToCounter(gameData.FriendsInvitedCount, TargetGroup::INVITE_FRIEND, n);
}
void SaveGameData::AddGiftsSent(int n) { AddToCounter(gameData.GiftsSent, TargetGroup::SEND_GIFT, n); }
void SaveGameData::FinishWatchStory() { AddToCounter(gameData.WatchStoryCount, TargetGroup::WATCH_STORY, 1); }
void SaveGameData::NextDay() { AddToCounter(gameData.RetentionDay, TargetGroup::ENTER_DAILY, 1); }

int SaveGameData::GetTargetProgress(TargetGroup group) const {
    switch (group) {
        case TargetGroup::INVITE_FRIEND: return gameData.FriendsInvitedCount;
        case TargetGroup::FINISH_LEVEL: return gameData.LevelsUnlocked;
        case TargetGroup::WATCH_STORY: return gameData.WatchStoryCount;
        case TargetGroup::SEND_GIFT: return gameData.GiftsSent;
        // Asked live from the friends service; the record keeps no copy.
        case TargetGroup::HAVE_FRIENDS: return ServiceHooks::FacebookFriendCount();
        case TargetGroup::ENTER_DAILY: return gameData.RetentionDay;
        case TargetGroup::ALWAYS_UNLOCKED: return 1;
        case TargetGroup::NONE: return 0;
    }
    // Reached when the value is none of the listed groups, such as a number cast to the enum.
    return 0;
}

void SaveGameData::CheckUnlockedItem(TargetGroup group, int oldValue, int newValue) {
    if (!shopData) return;
    int index = shopData->GetUnlockedNewItem(group, oldValue, newValue);
    // Entry 0 is treated like no result: it is neither announced nor selected.
    if (index < 1) return;
    if (UnlockedItemEvent) UnlockedItemEvent->Raise(index);
    // The event carries the position in the list, but the record keeps the item's ID; the two need
    // not be equal.
    gameData.ColorIndex = shopData->colorItems[static_cast<size_t>(index)].ID;
}

void SaveGameData::RaiseHeartChanged() {
    if (HeartChangedEvent) HeartChangedEvent->Raise();
}

// A stale countdown (past, or beyond the tolerance ahead) is first credited as RefreshHeart
// would, so adding and refreshing give the same in either order.
void SaveGameData::AddHearts(int additional) {
    if (additional < 0 && GameSettings::EnableCheat()) additional = 0;
    std::string& countDown = gameData.CountDownTime;
    DateTime stored;
    if (!countDown.empty() && TryParseLongDate(countDown, stored)) CreditRefill();
    gameData.Hearts = static_cast<int>(
        std::clamp<int64_t>(static_cast<int64_t>(gameData.Hearts) + additional, INT32_MIN, INT32_MAX));
    const int cap = GameSettings::HeartCap();
    const double tolerance = GameSettings::HeartClockTolerance();
    const int interval = GameSettings::BonusHeartTime;
    if (gameData.Hearts >= cap) {
        countDown.clear();
    } else {
        const DateTime now = LocalNow();
        try {
            DateTime moment;
            if (countDown.empty() || !TryParseLongDate(countDown, moment)) {
                countDown = ToLongDateString(AddSeconds(now, interval));
            } else {
                const double d = SecondsBetween(now, moment);
                // Left after the credit only when the clock read differently in between.
                if (d <= 0 || d > tolerance) countDown = CountDownText(AddSeconds(now, interval), now, interval);
            }
        } catch (const std::exception& e) {
            Logger::Error(e.what(), "[Hearts]");
            countDown = ToLongDateString(AddSeconds(now, interval));
        }
    }
    RaiseHeartChanged();
    if (additional > 0 && HeartAddedAnimEvent) HeartAddedAnimEvent->Raise(additional);
}

void SaveGameData::RefreshHeart() {
    if (CreditRefill()) RaiseHeartChanged();
}

bool SaveGameData::CreditRefill() {
    std::string& countDown = gameData.CountDownTime;
    if (countDown.empty()) return false;
    const int cap = GameSettings::HeartCap();
    if (gameData.Hearts >= cap) {
        countDown.clear();
        return false;
    }
    const int interval = std::max(1, GameSettings::BonusHeartTime);
    const DateTime now = LocalNow();
    DateTime moment = now;
    float t = 0;
    try {
        double ahead = 0;
        if (TryParseLongDate(countDown, moment)) ahead = SecondsBetween(now, moment);
        else moment = now;
        t = static_cast<float>(ahead);
        if (t > 0 && t <= static_cast<float>(GameSettings::HeartClockTolerance())) return false;
        // A moment beyond the tolerance ahead (clock set back) counts as that long past, so the
        // next countdown lies within one interval and a second refresh credits nothing more.
        if (t > 0) moment = AddSeconds(now, -ahead);
    } catch (const std::exception& e) {
        Logger::Error(e.what(), "[DateTimeParser]");
        moment = now;
        t = 0;
    }
    // Whole intervals elapsed; a moment far ahead (clock set back) counts as elapsed too.
    const int64_t elapsed = static_cast<int64_t>(std::min(std::fabs(static_cast<double>(t)), 4.0e15));
    const int64_t n = std::max<int64_t>(0, elapsed / interval);
    const int64_t hearts = std::min<int64_t>(static_cast<int64_t>(gameData.Hearts) + n + 1, cap);
    gameData.Hearts = static_cast<int>(hearts);
    if (gameData.Hearts < cap)
        countDown = CountDownText(AddSeconds(moment, static_cast<double>(n + 1) * interval), now, interval);
    else countDown.clear();
    return true;
}

bool SaveGameData::IsConflictWith(const SyncGameData& newData) const {
    // A default record has no progress to lose, so it never asks for a choice. Beyond that, hearts
    // and level decide; other differences are no conflict.
    if (newData.IsDefault()) return false;
    return newData.Hearts != gameData.Hearts || newData.LevelsUnlocked != gameData.LevelsUnlocked;
}

void SaveGameData::SyncWithData(SyncGameData newData) {
    // Incoming data without colours would wipe the local ones, so those are carried over.
    if (newData.ColorStrings.empty()) newData.ColorStrings = gameData.ColorStrings;
    gameData = std::move(newData);
    // The record is replaced before the events, since their listeners read the new hearts and
    // level from it. The save comes last and includes what they changed in it.
    RaiseHeartChanged();
    if (SynchronizeLevelEvent) SynchronizeLevelEvent->Raise();
    if (roundInfo) roundInfo->InitItemsColor();
    SaveLocal();
}

}  // namespace Marrowick
