/*
 * Draws the colour grid and the picker row from the shop catalogue and the player's save, and
 * turns taps into picker changes. Awake builds the cells and collects the slots; after that,
 * Refresh assigns a catalogue colour to each cell in display order, so a cell is not tied to one
 * colour. A tap travels from the cell to its group, which moves the selection, then either
 * explains the goal of a locked colour or toggles an unlocked one in the picker. When the grid is
 * disabled, the pen is given a colour from the picker.
 */
#include "ui/ColorItemsGroup.h"

#include <algorithm>

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"
#include "ui/Localization.h"

namespace Marrowick {

namespace {
// Accepts an empty reference and skips objects already in the wanted state, so repeated refreshes
// make no needless SetActive calls.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
void Paint(engine::UIImage* img, const ColorItem& item) {
    if (!img) return;
    img->color = item.color;
    std::shared_ptr<engine::Texture> tex = item.texture.empty() ? nullptr : engine::GfxAssets::FindTexture(item.texture);
    // The sprite is cleared when the colour has no texture or it is not found; otherwise a reused
    // cell would keep the previous colour's picture.
    img->SetSprite(tex ? engine::Sprite::Create(tex) : nullptr);
}
}  // namespace

// ---- Cells and slots ----

void ColorItemCell::SetLocked(bool v) {
    isLocked = v;
    Show(lockIcon, v);
}
void ColorItemCell::SetChosen(bool v) {
    isChosen = v;
    Show(chosenMark, v);
}
void ColorItemCell::SetSelected(bool v) {
    isSelected = v;
    Show(selectedMark, v);
}
void ColorItemCell::SetNew(bool v) { Show(newMark, v); }
void ColorItemCell::OnPressed() {
    // The group is looked up through the parents, so a press on a cell outside a grid does
    // nothing.
    if (auto* group = GetComponentInParent<ColorItemsGroup>()) group->OnShopItemClicked(this);
}

void PaletteSlot::Show(const ColorItem* item) {
    if (item) Paint(colorImage.Get(), *item);
    else if (colorImage) colorImage->color = engine::Color{0.85f, 0.83f, 0.8f, 1}, colorImage->SetSprite(nullptr);
    // The qualified name is needed because the member Show hides the free function.
    Marrowick::Show(lockIcon, item == nullptr);
}

// ---- Rules ----

std::vector<std::pair<int, bool>> ColorItemsGroup::DisplayOrder(const ShopData& shop, const SaveGameData& save) {
    std::vector<std::pair<int, bool>> order;
    // The first pass takes the unlocked colours, the second the locked ones. With three colours of
    // which only index 1 is unlocked, the result is (1, false), (0, true), (2, true).
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < shop.colorItems.size(); ++i) {
            const bool unlocked = shop.IsUnlocked(shop.colorItems[i], save);
            if (unlocked == (pass == 0)) order.emplace_back(static_cast<int>(i), !unlocked);
        }
    return order;
}

// Takes a colour ID, not a catalogue index. With only colour 7 picked, a tap on 7 changes nothing;
// with 7 and 9 picked, it removes 7. A new colour is refused once CanPickMoreColor says no. Saving
// is left to the caller.
bool ColorItemsGroup::TogglePicker(ShopData& shop, int colorID) {
    if (shop.IsInPickerList(colorID)) {
        if (shop.ColorPickerCount() <= 1) return false;
        shop.RemoveColorIndexFromPicker(colorID);
        return true;
    }
    if (!shop.CanPickMoreColor()) return false;
    shop.AddColorIndexToPicker(colorID);
    return true;
}

int ColorItemsGroup::PenColorAfterClose(const ShopData& shop, int currentColorID) {
    if (shop.IsInPickerList(currentColorID)) return currentColorID;
    const int first = shop.GetColorIndexFromPicker(0);
    // A negative ID from the first slot means there is no colour to switch to, so the pen keeps
    // its own.
    return first >= 0 ? first : currentColorID;
}

// ---- The grid ----

void ColorItemsGroup::Awake() {
    if (!shopData) return;
    // Cells already assigned to items are kept; the template is used only for an empty list.
    if (items.empty() && Content) {
        for (size_t i = 0; i < shopData->colorItems.size(); ++i) {
            engine::GameObject* go = engine::Template::InstantiateNamed(shopItemTemplate, Content.Get());
            auto* cell = go ? go->GetComponent<ColorItemCell>() : nullptr;
            if (!cell) {
                Quillfen::Utilities::Logger::Error("cannot create a colour cell from " + shopItemTemplate, "[Shop]");
                // Later copies would come from the same template, so the loop stops at the first
                // failure and logs once. UpdateItemInfo ignores positions that have no cell.
                break;
            }
            items.emplace_back(cell);
        }
    }
    // -1 marks a position that shows no catalogue entry yet; SetLockedInfo returns early on it.
    colorItems.assign(shopData->colorItems.size(), -1);
    paletteItems.clear();
    if (PaletteGroup)
        for (int i = 0; i < PaletteGroup->childCount(); ++i)
            if (auto* slot = PaletteGroup->GetChild(i)->gameObject()->GetComponent<PaletteSlot>())
                paletteItems.emplace_back(slot);
}

void ColorItemsGroup::OnEnable() {
    if (shopData) shopData->ResetNewItem();
    Refresh();
}

void ColorItemsGroup::OnDisable() {
    // The player may have removed the current pen colour from the picker while the grid was open,
    // so the pen is settled here.
    if (shopData && gameData) gameData->SetColor(PenColorAfterClose(*shopData, gameData->ColorIndex()));
}

void ColorItemsGroup::Refresh() {
    if (!shopData || !gameData) return;
    const auto order = DisplayOrder(*shopData, *gameData);
    for (size_t i = 0; i < order.size(); ++i)
        UpdateItemInfo(static_cast<int>(i), shopData->colorItems[static_cast<size_t>(order[i].first)], order[i].second);
    Show(UnlockedGroup, true);
    Show(LockedGroup, false);
    RefreshPaletteGroup();
}

void ColorItemsGroup::UpdateItemInfo(int index, const ColorItem& colorItem, bool isLocked) {
    if (index < 0 || static_cast<size_t>(index) >= items.size() || !items[static_cast<size_t>(index)]) return;
    ColorItemCell* cell = items[static_cast<size_t>(index)].Get();
    // Grid position and catalogue index differ because unlocked colours come first. The index is
    // stored here so SetLockedInfo can get from a cell back to its colour.
    colorItems[static_cast<size_t>(index)] = shopData->GetColorIndexFromColorID(colorItem.ID);
    Paint(cell->colorImage.Get(), colorItem);
    cell->ID = colorItem.ID;
    cell->position = index;
    cell->SetChosen(shopData->IsInPickerList(colorItem.ID));
    // ColorIndex is compared with the colour's ID, so despite its name it is not a position in the
    // catalogue or the grid.
    const bool selected = colorItem.ID == gameData->ColorIndex();
    cell->SetSelected(selected);
    if (selected) selectedItem = engine::Ref<ColorItemCell>(cell);
    cell->SetLocked(isLocked);
    cell->SetNew(colorItem.isNew);
    // The flag is cleared in the catalogue only after the cell has shown its mark, so the mark is
    // gone at the next refresh unless the flag is set again.
    if (colorItem.isNew) {
        const int at = shopData->GetColorIndexFromColorID(colorItem.ID);
        if (at >= 0) shopData->colorItems[static_cast<size_t>(at)].isNew = false;
    }
}

void ColorItemsGroup::RefreshPaletteGroup() {
    // Slots beyond the picker's count get null and show as locked: with two colours picked, slots
    // 0 and 1 are painted and the rest are locked.
    for (size_t i = 0; i < paletteItems.size(); ++i)
        if (paletteItems[i])
            paletteItems[i]->Show(static_cast<int>(i) < shopData->ColorPickerCount()
                                      ? shopData->GetColorItemFromPickerIndex(static_cast<int>(i))
                                      : nullptr);
}

void ColorItemsGroup::OnShopItemClicked(ColorItemCell* cell) {
    if (!cell || !shopData) return;
    PlayUISound(SoundIDs::SFX_ACCEPT);
    // Only the selection and the info panels depend on a change of cell. A second tap on the same
    // unlocked cell still reaches the toggle below.
    if (selectedItem.Get() != cell) {
        if (selectedItem) selectedItem->SetSelected(false);
        cell->SetSelected(true);
        Show(UnlockedGroup, !cell->isLocked);
        Show(LockedGroup, cell->isLocked);
        selectedItem = engine::Ref<ColorItemCell>(cell);
    }
    if (cell->isLocked) {
        SetLockedInfo(cell->position);
    } else {
        if (TogglePicker(*shopData, cell->ID)) shopData->SaveLocal();
        // The mark is read back from the picker rather than flipped, so it stays right when
        // TogglePicker refuses the change.
        cell->SetChosen(shopData->IsInPickerList(cell->ID));
        RefreshPaletteGroup();
    }
    cell->SetNew(false);
}

void ColorItemsGroup::SetLockedInfo(int position) {
    if (position < 0 || static_cast<size_t>(position) >= colorItems.size() ||
        colorItems[static_cast<size_t>(position)] < 0)
        return;
    const ColorItem& item = shopData->colorItems[static_cast<size_t>(colorItems[static_cast<size_t>(position)])];
    Show(objInvite, false);
    Show(objSend, false);
    Show(objOther, false);
    const bool social = item.targetGroup == TargetGroup::INVITE_FRIEND || item.targetGroup == TargetGroup::SEND_GIFT;
    if (rectTransform) {
        rectTransform->gameObject()->SetActive(true);
        rectTransform->SetSizeDelta(social ? engine::Vector2{420, 55}
                                           : engine::Vector2{715, rectTransform->sizeDelta().y});
    }
    if (item.targetGroup == TargetGroup::INVITE_FRIEND) Show(objInvite, true);
    if (item.targetGroup == TargetGroup::SEND_GIFT) Show(objSend, true);
    const int progress = gameData ? gameData->GetTargetProgress(item.targetGroup) : 0;
    // A goal of one has its own text ("Invite 1 friend"); languages without it use the general one.
    const std::string key = std::string("TARGET_") + TargetGroupName(item.targetGroup);
    std::string description = Localization::GetTextWithID(key);
    // A lookup that returns the key itself counts as a missing text, and the general description
    // stays.
    if (item.targetAmount == 1)
        if (std::string one = Localization::GetTextWithID(key + "_1"); one != key + "_1") description = one;
    if (progressDescription)
        progressDescription->SetText(Localization::Format(description, std::to_string(item.targetAmount)));
    // The bar is clamped but the text is not: 3 of 5 fills 0.6, while 7 of 5 fills 1 and reads
    // "7/5". A goal of zero or less shows a full bar and avoids the division.
    if (progressBar)
        progressBar->fillAmount = item.targetAmount > 0
                                      ? std::clamp(static_cast<float>(progress) / item.targetAmount, 0.0f, 1.0f)
                                      : 1.0f;
    if (progressText) progressText->SetText(std::to_string(progress) + "/" + std::to_string(item.targetAmount));
}

void PopupItems::OnMenuFocus() {
    if (colorItemsGroup) colorItemsGroup->Refresh();
}

}  // namespace Marrowick
