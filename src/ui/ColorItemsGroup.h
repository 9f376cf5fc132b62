#pragma once
// The colour items popup and its colour grid: unlocked colours first, the picker row
// of up to four pen colours, and the goal of a locked colour.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "ui/MenuItem.h"

namespace engine {
class Text;
class UIImage;
class RectTransform;
}  // namespace engine

namespace Marrowick {

class ShopData;
class SaveGameData;
struct ColorItem;

// One cell of the grid (its template is the grid's shopItemTemplate).
class ColorItemCell : public engine::Behaviour {
public:
    engine::Ref<engine::UIImage> colorImage;
    engine::Ref<engine::GameObject> lockIcon;
    engine::Ref<engine::GameObject> chosenMark;
    engine::Ref<engine::GameObject> selectedMark;
    engine::Ref<engine::GameObject> newMark;
    int ID = -1;
    int position = 0;
    bool isLocked = false;
    bool isChosen = false;
    bool isSelected = false;

    void SetLocked(bool v);
    void SetChosen(bool v);
    void SetSelected(bool v);
    void SetNew(bool v);
    void OnPressed();  // wired to the cell's button
};

// One picker slot (a child of PaletteGroup).
class PaletteSlot : public engine::Behaviour {
public:
    engine::Ref<engine::UIImage> colorImage;
    engine::Ref<engine::GameObject> lockIcon;
    void Show(const ColorItem* item);  // null: locked
};

class ColorItemsGroup : public engine::Behaviour {
public:
    ShopData* shopData = nullptr;
    SaveGameData* gameData = nullptr;
    std::string shopItemTemplate;
    engine::Ref<engine::Transform> Content;
    engine::Ref<engine::Transform> PaletteGroup;
    engine::Ref<engine::GameObject> LockedGroup;
    engine::Ref<engine::GameObject> UnlockedGroup;
    engine::Ref<engine::Text> progressDescription;
    engine::Ref<engine::UIImage> progressBar;
    engine::Ref<engine::Text> progressText;
    std::vector<engine::Ref<ColorItemCell>> items;
    std::vector<int> colorItems;  // catalogue index shown in each cell, display order
    engine::Ref<ColorItemCell> selectedItem;
    std::vector<engine::Ref<PaletteSlot>> paletteItems;
    engine::Ref<engine::GameObject> objInvite;
    engine::Ref<engine::GameObject> objSend;
    engine::Ref<engine::GameObject> objOther;
    engine::Ref<engine::RectTransform> rectTransform;  // frame of the progress bar

    // Catalogue indices with their locked state: unlocked colours first, each part in
    // catalogue order.
    static std::vector<std::pair<int, bool>> DisplayOrder(const ShopData& shop, const SaveGameData& save);
    // The picker's answer to a tap on an unlocked colour; true when the picker changed.
    // The only colour left in the picker stays there.
    static bool TogglePicker(ShopData& shop, int colorID);
    // The pen colour after the popup closes: the current one while it is still in the
    // picker, else the first slot's.
    static int PenColorAfterClose(const ShopData& shop, int currentColorID);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();
    void UpdateItemInfo(int index, const ColorItem& colorItem, bool isLocked);
    void RefreshPaletteGroup();
    void OnShopItemClicked(ColorItemCell* cell);
    void SetLockedInfo(int position);
};

class PopupItems : public PopupItem {
public:
    engine::Ref<ColorItemsGroup> colorItemsGroup;
    // The same template serves the shop (header plus button): each reports its own type.
    MenuType GetMenuType() override {
        return registeredType == MenuType::POPUP_SHOP ? MenuType::POPUP_SHOP : MenuType::POPUP_ITEMS;
    }
    void OnMenuFocus() override;
};

}  // namespace Marrowick
