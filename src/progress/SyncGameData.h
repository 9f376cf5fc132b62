#pragma once
// The player's progress record and its JSON form (stored locally and in the cloud save).
#include <string>

namespace Marrowick {

struct SyncGameData {
    int Hearts;  // MaxHearts at creation
    int LevelsUnlocked = 0;
    int FriendsInvitedCount = 0;
    int ColorIndex = 0;
    int GiftsSent = 0;
    int WatchStoryCount = 0;
    std::string CountDownTime;   // next heart, long date format; "" while at the cap
    std::string FriendsInvited;  // ids joined by "-"
    std::string ColorStrings;    // "key,id;" entries
    int RetentionDay = 0;

    SyncGameData();

    // Compact JSON, keys in field order.
    std::string ToJson() const;
    // Reads a record: missing keys keep new-record values, unknown keys are ignored.
    // False (and `error` set) when the text is not a JSON object or a field has the wrong type.
    static bool FromJson(const std::string& text, SyncGameData& out, std::string* error = nullptr);

    // Equal to a new record in every field but RetentionDay.
    bool IsDefault() const;

    bool operator==(const SyncGameData&) const = default;
};

}  // namespace Marrowick
