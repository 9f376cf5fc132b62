/*
 * Answers questions about the level being played from the shared level table and keeps the map of
 * item colours. Names start from a level's ItemName and are turned into display names, text keys,
 * storage keys or asset names by the static helpers. The colour map lives in memory and is
 * mirrored as "key,id;" text in the save record: InitItemsColor loads it, first moving over
 * colours from an older separate key, and SetItemColor writes it back at once. Initialize needs
 * gameData to be set before it can load colours.
 */
#include "progress/RoundInfo.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/GameSettings.h"
#include "core/Logger.h"
#include "core/LocalizedTexts.h"
#include "core/Utils.h"
#include "core/OfflineData.h"
#include "engine/text/Utf8.h"
#include "progress/SaveGameData.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;

namespace {
// An empty string counts as blank too. The unsigned char parameter matters: std::isspace is
// undefined for negative values, which UTF-8 bytes can be as plain char.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string SpacesToUnderscores(std::string s) {
    std::replace(s.begin(), s.end(), ' ', '_');
    return s;
}

}  // namespace

const LevelInfoParams& RoundInfo::Level(int index) const {
    // The name getters go through these checks, so asking for a name before the table is loaded,
    // or with a level outside it, throws instead of reading out of bounds.
    if (!GameSettings::Levels) throw std::runtime_error(LEVEL_NOT_INITIALIZED);
    if (index < 0 || static_cast<size_t>(index) >= GameSettings::Levels->size())
        throw std::out_of_range("Level index " + std::to_string(index) + " is outside the level table of " +
                                std::to_string(GameSettings::Levels->size()) + " levels");
    return (*GameSettings::Levels)[static_cast<size_t>(index)];
}

void RoundInfo::Initialize() {
    InitItemsColor();
    currentLevel = 0;
}

void RoundInfo::SetLevel(int level) {
    int count = GameSettings::Levels ? static_cast<int>(GameSettings::Levels->size()) : 0;
    // Only the upper end is limited, so callers must pass 0 or more; with 50 levels, 60 becomes
    // 49.
    currentLevel = std::min(level, count - 1);
    // The kept drawing belongs to the level being left; this drops our share of it.
    ShareImage = nullptr;
}

std::string RoundInfo::DisplayItemName(const std::string& itemName) {
    if (LocalizedTexts::CurrentLanguageCode() == "ZH") {
        // Lower-casing is for the comparison only: a name that is not substituted is returned with
        // its own spelling.
        std::string lower = Lower(itemName);
        if (lower == "facebook") return "weibo";
        if (lower == "twitter") return "wechat";
    }
    return itemName;
}

std::string RoundInfo::ItemTextKey(const std::string& itemName) {
    // Trimming comes first, or outer spaces would turn into underscores: " First aid kit " becomes
    // "FIRST AID KIT" and then "ITEM_FIRST_AID_KIT".
    return "ITEM_" + SpacesToUnderscores(Upper(Trim(itemName)));
}

// No language substitution: saved colours and drawing files keep one key in every language.
std::string RoundInfo::ItemKey(const std::string& itemName) { return SpacesToUnderscores(Lower(Trim(itemName))); }

// Unlike ItemKey this does not trim, so an outer space ends up as an underscore in the asset name.
std::string RoundInfo::ResultItemAssetName(const std::string& itemName) { return SpacesToUnderscores(Lower(itemName)); }

std::string RoundInfo::PrefixedItemName(const LevelInfoParams& level) {
    std::string text = LocalizedTexts::GetTextWithID(ItemTextKey(DisplayItemName(level.ItemName)));
    if (LocalizedTexts::CurrentLanguageCode() == "EN" && !IsBlank(level.Prefix)) return level.Prefix + " " + text;
    return text;
}

std::string RoundInfo::GetExactCurrentItemName() const { return Level(currentLevel).ItemName; }
std::string RoundInfo::GetCurrentItemName() const { return DisplayItemName(Level(currentLevel).ItemName); }
std::string RoundInfo::GetExactItemName(int levelID) const { return Level(levelID).ItemName; }
std::string RoundInfo::GetItemName(int levelID) const { return DisplayItemName(Level(levelID).ItemName); }
std::string RoundInfo::GetCurrentItemNameWithPrefix() const { return PrefixedItemName(Level(currentLevel)); }
// Built from the display name, so the ZH substitutes have their own texts, while GetCurrentItemKey
// below uses the table's spelling.
std::string RoundInfo::GetCurrentItemTextKey() const { return ItemTextKey(GetCurrentItemName()); }
std::string RoundInfo::GetCurrentItemKey() const { return ItemKey(Level(currentLevel).ItemName); }
std::string RoundInfo::GetCurrentResultItemAssetName() const {
    return ResultItemAssetName(Level(currentLevel).ItemName);
}
std::string RoundInfo::GetCurrentCinematicValue() const { return Level(currentLevel).Cinematic; }

std::string RoundInfo::GetCurrentCinematicScene() const {
    return "episode" + std::to_string(GameSettings::EpisodeOfLevel(currentLevel));
}

bool RoundInfo::HasEntranceAnimation() const {
    // True on the first level of each episode after the first: if an episode had 10 levels, 10 and
    // 20 would qualify but 0 and 15 would not.
    return currentLevel > 0 && currentLevel % GameSettings::LEVELS_PER_EPISODE == 0;
}

void RoundInfo::RequestingResultItem(ResultItemCallback callbackDone) const {
    std::string name = GetCurrentResultItemAssetName();
    // With no loader set the callback still runs, with null, so a caller waiting for the answer
    // can go on.
    if (requestResultItem) requestResultItem(name, std::move(callbackDone));
    else if (callbackDone) callbackDone(nullptr);
}

void RoundInfo::InitItemsColor() {
    if (!gameData) {
        Logger::Error("No save game to load the item colours from", "[LoadSaveColors]");
        return;
    }
    // A reference into the save game, so changing ColorStrings here changes what SaveLocal stores.
    SyncGameData& record = gameData->LocalData();
    if (OfflineData::ContainsKey(ITEMS_COLOR)) {
        std::string old = OfflineData::GetString(ITEMS_COLOR, "");
        Logger::Info("Load old color data: " + old, "[OldData]");
        // Only what the record can hold: a key of invalid UTF-8 changes on the way into the
        // stored text, so the copy would never read back equal and the old key never go.
        ColorMap kept;
        ReadColorMap(old, kept, true);
        // A damaged old value with no colour left must not wipe the record's own colours.
        if (!kept.empty() || IsBlank(record.ColorStrings)) record.ColorStrings = ColorString(kept);
        else Logger::Error("No colour readable in the old colour data: the save record keeps its own", "[OldData]");
        // The old key goes only once the save record holding its value is stored.
        bool saved = false;
        // The record is read back from storage and compared before the old key is given up. A
        // mismatch or an exception leaves `saved` false, and the move is tried again on the next
        // call.
        try {
            gameData->SaveLocal();
            SyncGameData back;
            saved = SyncGameData::FromJson(OfflineData::GetString(SaveGameData::SAVE_GAME_DATA_KEY, ""), back) &&
                    back.ColorStrings == record.ColorStrings;
        } catch (const std::exception& e) {
            Logger::Error(e.what(), "[OldData]");
        }
        if (saved) OfflineData::ClearKey(ITEMS_COLOR);
        else
            Logger::Error("The old colour data stays under " + std::string(ITEMS_COLOR) + " until it is saved",
                          "[OldData]");
    }
    const std::string& saved = record.ColorStrings;
    Logger::Warning("saveItemColors: " + saved, "[RoundInfo]");
    // ReadColorMap keeps the first entry of a key, so without this clear colours already in memory
    // would win over those of a newly synced record.
    coloringItems.clear();
    ReadColorMap(saved, coloringItems, false);
    Logger::Warning("ItemCount: " + std::to_string(coloringItems.size()), "[RoundInfo]");
}

void RoundInfo::ReadColorMap(const std::string& text, ColorMap& map, bool storableOnly) {
    if (IsBlank(text)) return;
    size_t start = 0;
    // The `<=` allows start to equal the size after a closing ";": the last piece is then empty
    // and skipped. For example "cat,3;dog;cat,5;" logs "dog" and leaves cat at 3.
    while (start <= text.size()) {
        size_t semi = text.find(';', start);
        std::string piece = text.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        if (!piece.empty()) {
            size_t comma = piece.find(',');
            if (comma == std::string::npos) {
                Logger::Error("Unreadable item colour \"" + engine::EncodeUtf8(engine::DecodeUtf8(piece)) + "\"",
                              "[LoadSaveColors]");
            } else {
                std::string key = piece.substr(0, comma);
                size_t next = piece.find(',', comma + 1);
                // The value ends at a second comma, if there is one: "cat,3,9" is read as 3. A
                // value TryParseInt refuses is skipped without a log line.
                std::string value = piece.substr(comma + 1,
                                                 next == std::string::npos ? std::string::npos : next - comma - 1);
                int id = 0;
                if (storableOnly && !IsStorableItemKey(key))
                    Logger::Error("Old item colour of key \"" + engine::EncodeUtf8(engine::DecodeUtf8(key)) +
                                      "\" dropped: invalid UTF-8",
                                  "[OldData]");
                else if (map.find(key) == map.end() && Quillfen::Utilities::Utils::TryParseInt(value, id))
                    map[key] = id;
            }
        }
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
}

int RoundInfo::GetItemColor(const std::string& itemName) const {
    // Keys are matched exactly as stored; -1 means the item has no colour yet.
    auto it = coloringItems.find(itemName);
    return it == coloringItems.end() ? -1 : it->second;
}

std::string RoundInfo::ColorString(const ColorMap& map) {
    std::string s;
    // The inverse of ReadColorMap. The ordered map keeps insertion order, so cat = 3 followed by
    // dog = 7 gives "cat,3;dog,7;".
    for (const auto& [key, id] : map) s += key + "," + std::to_string(id) + ";";
    return s;
}

bool RoundInfo::IsStorableItemKey(const std::string& key) {
    // Invalid UTF-8 does not survive decoding and encoding unchanged, so comparing the result with
    // the key finds it.
    return !key.empty() && key.find_first_of(",;") == std::string::npos &&
           engine::EncodeUtf8(engine::DecodeUtf8(key)) == key;
}

void RoundInfo::SetItemColor(const std::string& itemName, int colorIndex) {
    // The stored map is "key,id;" pairs: a key holding "," or ";" would not read back.
    if (!IsStorableItemKey(itemName)) {
        Logger::Error("Item key \"" + engine::EncodeUtf8(engine::DecodeUtf8(itemName)) +
                          "\" cannot be kept in the colour map: empty, \",\", \";\" or invalid UTF-8",
                      "[RoundInfo]");
        return;
    }
    // An existing key is overwritten in place, so recolouring an item does not move it in the
    // stored text.
    coloringItems[itemName] = colorIndex;
    std::string s = ColorString(coloringItems);
    if (gameData) {
        // The whole map is written out on each change. Without a save game the new colour stays in
        // memory only.
        gameData->LocalData().ColorStrings = s;
        gameData->SaveLocal();
    } else {
        Logger::Error("No save game to keep the item colours in", "[RoundInfo]");
    }
    Logger::Info("Save new colors data: " + s, "[RoundInfo]");
}

}  // namespace Marrowick
