#pragma once
// The level being played, the recognition catalogue, the item colour map and the last
// winning drawing kept for sharing.
#include <functional>
#include <memory>
#include <nlohmann/ordered_map.hpp>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "core/LevelInfoParams.h"

namespace engine {
class Texture;
}

namespace Marrowick {

class SaveGameData;

class RoundInfo : public engine::DataAsset {
public:
    static constexpr const char* ITEMS_COLOR = "items_color";
    static constexpr const char* LEVEL_NOT_INITIALIZED =
        "You should init the Level first, bro! Recheck your level prefab";

    // Asset handed back by the content bundles; null when there is none.
    using ResultItemCallback = std::function<void(void* asset)>;
    using ResultItemRequest = std::function<void(const std::string& assetName, ResultItemCallback callbackDone)>;

    int currentLevel = 0;
    std::vector<std::string> catalogs;
    std::shared_ptr<engine::Texture> ShareImage;  // handed over by the component that made it
    std::string ShareItemName;
    SaveGameData* gameData = nullptr;
    using ColorMap = nlohmann::ordered_map<std::string, int>;
    ColorMap coloringItems;
    // Set by the content bundle manager when it starts.
    ResultItemRequest requestResultItem;

    void Initialize();
    void SetLevel(int level);
    int CurrentLevel() const { return currentLevel; }

    std::string GetExactCurrentItemName() const;
    std::string GetCurrentItemName() const;
    // ItemName as the level table spells it (no language substitution): the name its drawing
    // files are kept under.
    std::string GetExactItemName(int levelID) const;
    std::string GetItemName(int levelID) const;
    std::string GetCurrentItemNameWithPrefix() const;
    std::string GetCurrentItemTextKey() const;
    std::string GetCurrentItemKey() const;
    std::string GetCurrentResultItemAssetName() const;
    std::string GetCurrentCinematicValue() const;
    std::string GetCurrentCinematicScene() const;
    bool HasEntranceAnimation() const;
    void RequestingResultItem(ResultItemCallback callbackDone) const;

    void InitItemsColor();
    int GetItemColor(const std::string& itemName) const;
    // Refuses (with a log line) a key that the stored map cannot hold (IsStorableItemKey).
    void SetItemColor(const std::string& itemName, int colorIndex);
    // Not empty, no "," or ";", valid UTF-8.
    static bool IsStorableItemKey(const std::string& key);

    void SetupCatalogs(std::vector<std::string> list) { catalogs = std::move(list); }
    const std::vector<std::string>& GetCatalogs() const { return catalogs; }
    int CatalogCount() const { return static_cast<int>(catalogs.size()); }

    void ResetAll() { currentLevel = 0; }

    // Item name forms, from a level's ItemName.
    static std::string DisplayItemName(const std::string& itemName);  // ZH substitutions
    // "ITEM_FIRST_AID_KIT": the one builder of item text keys (level items and guessed labels).
    static std::string ItemTextKey(const std::string& itemName);
    static std::string ItemKey(const std::string& itemName);  // "first_aid_kit", in every language
    static std::string ResultItemAssetName(const std::string& itemName);
    static std::string PrefixedItemName(const LevelInfoParams& level);

private:
    const LevelInfoParams& Level(int index) const;
    // "key,id;" pieces into `map`, the first entry of a key winning; unreadable pieces (and,
    // with `storableOnly`, keys the stored map cannot hold) are logged and skipped.
    static void ReadColorMap(const std::string& text, ColorMap& map, bool storableOnly);
    static std::string ColorString(const ColorMap& map);
};

}  // namespace Marrowick
