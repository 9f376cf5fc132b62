#pragma once
// The colour catalogue, the pen picker and the pending reward announcement.
#include <deque>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "progress/TargetGroup.h"

namespace Marrowick {

class SaveGameData;

struct ColorItem {
    std::string name;
    int ID = 0;
    engine::Color color;
    engine::Color paintColor = engine::Color::White();
    std::string paintMaterial;
    TargetGroup targetGroup = TargetGroup::NONE;
    int targetAmount = 0;
    bool isNew = false;  // unlocked in this run and not yet seen in the grid
    std::string material;
    std::string texture;  // pattern image name; empty: plain colour
};

enum class RewardType : int { COLOR = 0, HEARTS = 1 };

// The reward to announce next.
struct UnlockItem {
    std::string value;  // "#RRGGBB"
    RewardType type = RewardType::COLOR;
    int itemIndex = 0;
    int amount = 0;        // hearts of a HEARTS reward; 0 until the popup decides
    bool granted = false;  // the hearts are already in the save record: Collect adds none
    int serial = 0;        // tells two queued announcements apart
};

class ShopData : public engine::DataAsset {
public:
    static constexpr int MAX_PICKER_COLORS = 4;
    static constexpr const char* COLOR_PICKER_KEY = "COLOR_PICKER";
    static constexpr int POPUP_UNLOCKED = 110;

    std::vector<ColorItem> colorItems;
    std::vector<int> pickerItems;
    UnlockItem unlockedItem;  // the announcement at the front of the queue
    bool hasNewItem = false;
    // Announcements waiting for the unlock popup, oldest first: a colour and a heart milestone
    // reached by one step are both shown, one after the other.
    std::deque<UnlockItem> announcements;

    // Catalogue from its designed data: {"colorItems":[{"name","ID","color":"#RRGGBB",
    // "paintColor","paintMaterial","material","texture","targetGroup","targetAmount"}...]},
    // bare or as the asset description's "fields". targetGroup is a name or its value.
    // On bad data logs the reason, keeps the catalogue it had and returns false.
    bool LoadCatalogue(const nlohmann::json& data);
    bool LoadCatalogueFile(const std::filesystem::path& path);

    void LoadLocal();
    void SaveLocal() const;
    std::string GetPickerItemString() const;
    int ColorPickerCount() const { return static_cast<int>(pickerItems.size()); }
    bool CanPickMoreColor() const { return ColorPickerCount() < MAX_PICKER_COLORS; }
    void AddColorIndexToPicker(int id);
    void RemoveColorIndexFromPicker(int id);
    bool IsInPickerList(int id) const;
    void ForcePushToPicker(int id);

    const ColorItem* GetColorItemFromColorID(int id) const;
    int GetColorIndexFromColorID(int id) const;
    const ColorItem* GetColorItemFromPickerIndex(int slot) const;
    int GetColorIndexFromPicker(int slot) const;

    int GetUnlockedNewItem(TargetGroup group, int oldValue, int newValue);
    // Whether the colour is unlocked for the player's current progress.
    bool IsUnlocked(const ColorItem& item, const SaveGameData& save) const;

    bool HasNewItems() const { return hasNewItem; }
    void ResetNewItem() { hasNewItem = false; }
    int NewItemsCount() const;

    // Announces a heart reward. `grantedHearts` > 0: those hearts were already added and saved.
    void TriggerTutorialRewarded(int grantedHearts = 0);

    void QueueAnnouncement(UnlockItem item);
    // Opens the unlock popup when an announcement waits.
    void ShowNextAnnouncement();
    // The popup has collected the announcement it showed: drop it and show the next, if any.
    void FinishAnnouncement(int serial);
    bool HasAnnouncement() const { return !announcements.empty(); }

    // "#RRGGBB" of a colour, upper case.
    static std::string ToHexString(engine::Color color);
    static bool TryParseHexColor(const std::string& text, engine::Color& color);
    // One catalogue entry; throws std::exception with the reason on bad data.
    static ColorItem ReadColorItem(const nlohmann::json& item);
};

}  // namespace Marrowick
