/*
 * Turns the progress record into JSON text and back. Writing puts out every field, while reading
 * starts from a new record and overwrites the fields it finds, so a record with fewer keys still
 * loads. A field of the wrong type or range refuses the whole text.
 */
#include "progress/SyncGameData.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/GameSettings.h"

namespace Marrowick {

SyncGameData::SyncGameData() : Hearts(GameSettings::MaxHearts) {}

std::string SyncGameData::ToJson() const {
    // The ordered type keeps keys as inserted; plain nlohmann::json would sort them by name.
    nlohmann::ordered_json j;
    j["Hearts"] = Hearts;
    j["LevelsUnlocked"] = LevelsUnlocked;
    j["FriendsInvitedCount"] = FriendsInvitedCount;
    j["ColorIndex"] = ColorIndex;
    j["GiftsSent"] = GiftsSent;
    j["WatchStoryCount"] = WatchStoryCount;
    j["CountDownTime"] = CountDownTime;
    j["FriendsInvited"] = FriendsInvited;
    j["ColorStrings"] = ColorStrings;
    j["RetentionDay"] = RetentionDay;
    // Invalid UTF-8 in a text field becomes U+FFFD: the record is always writable.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {
// A missing key leaves the field alone; a fraction such as 3.0 is refused, not rounded.
void ReadInt(const nlohmann::json& j, const char* key, int& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    const auto& v = *it;
    if (v.is_number_integer()) {
        auto n = v.get<long long>();
        // Tested on the unsigned value because the conversion to long long can wrap:
        // 18446744073709551615 would turn into -1 and pass the range test below.
        if (v.is_number_unsigned() &&
            v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
            throw std::runtime_error(std::string(key) + " is out of range");
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            throw std::runtime_error(std::string(key) + " is out of range");
        field = static_cast<int>(n);
        return;
    }
    throw std::runtime_error(std::string(key) + " is not an integer");
}

void ReadString(const nlohmann::json& j, const char* key, std::string& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // A null counts as empty text, unlike in ReadInt, where it is an error.
    if (it->is_null()) field.clear();
    else if (it->is_string()) field = it->get<std::string>();
    else throw std::runtime_error(std::string(key) + " is not a string");
}
}  // namespace

bool SyncGameData::FromJson(const std::string& text, SyncGameData& out, std::string* error) {
    try {
        auto j = nlohmann::json::parse(text);
        if (!j.is_object()) throw std::runtime_error("the record is not a JSON object");
        // Filled aside and moved to out only after the last field, so a failure leaves the
        // caller's record unchanged.
        SyncGameData r;
        ReadInt(j, "Hearts", r.Hearts);
        ReadInt(j, "LevelsUnlocked", r.LevelsUnlocked);
        ReadInt(j, "FriendsInvitedCount", r.FriendsInvitedCount);
        ReadInt(j, "ColorIndex", r.ColorIndex);
        ReadInt(j, "GiftsSent", r.GiftsSent);
        ReadInt(j, "WatchStoryCount", r.WatchStoryCount);
        ReadString(j, "CountDownTime", r.CountDownTime);
        ReadString(j, "FriendsInvited", r.FriendsInvited);
        ReadString(j, "ColorStrings", r.ColorStrings);
        ReadInt(j, "RetentionDay", r.RetentionDay);
        out = std::move(r);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

// Hearts has to equal the cap, so a single spent heart already makes the record differ from a new
// one.
bool SyncGameData::IsDefault() const {
    return Hearts == GameSettings::MaxHearts && LevelsUnlocked == 0 && FriendsInvitedCount == 0 && ColorIndex == 0 &&
           GiftsSent == 0 && WatchStoryCount == 0 && CountDownTime.empty() && FriendsInvited.empty() &&
           ColorStrings.empty();
}

}  // namespace Marrowick
