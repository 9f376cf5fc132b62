/*
 * Keeps the colour panel in step with the shop's colour list and the save game. OnButtonClicked
 * refills the slots through RefreshColorItems and then toggles the panel. A click on a slot
 * returns through its ClickCallback to OnItemClicked, which stores the colour's ID, saves and
 * updates the selected swatch. Slots, palette entries and the selected swatch paint through
 * Swatch, which remembers the image's own sprite. Without shopData or gameData no slots are filled
 * and clicks are ignored.
 */
#include "drawing/ColorPicker.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/UIGraphics.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"
#include "ui/SoundSystem.h"

namespace Marrowick {

namespace {
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void PlaySound(SoundIDs id) {
    if (auto* sound = SoundSystem::Instance()) sound->PlaySFX(id);
}
std::shared_ptr<engine::Texture> PatternOf(const ColorItem& item) {
    return item.texture.empty() ? nullptr : engine::GfxAssets::FindTexture(item.texture);
}
}  // namespace

void Swatch::SetColor(engine::UIImage* image, engine::Color color) {
    if (image) image->color = color;
}
void Swatch::SetTexture(engine::UIImage* image, std::shared_ptr<engine::Texture> pattern) {
    if (!image) return;
    // The image's own sprite is taken once, before the first replacement. Taking it again later
    // would pick up a pattern, and a plain colour could no longer restore the shape. One Swatch
    // must therefore serve one image.
    if (!taken_) {
        shape_ = image->sprite;
        taken_ = true;
    }
    image->sprite = pattern ? engine::Sprite::Create(pattern) : shape_;
}
void Swatch::Show(engine::UIImage* image, engine::Color color, std::shared_ptr<engine::Texture> pattern) {
    SetColor(image, color);
    SetTexture(image, std::move(pattern));
}

void ColorPicker::ShowSelected(const ColorItem& item) {
    selectedSwatch_.Show(SelectedColor, item.color, PatternOf(item));
}

void ColorPickerItem::SetLocked(bool locked) {
    Show(LockedGroup, locked);
    Show(UnlockedGroup, !locked);
}
void ColorPickerItem::SetNewItem(bool isNew) { Show(NewItem, isNew); }
void ColorPickerItem::SetColor(engine::Color color) { swatch_.SetColor(ColorItem, color); }
void ColorPickerItem::SetTexture(std::shared_ptr<engine::Texture> texture) {
    swatch_.SetTexture(ColorItem, std::move(texture));
}
void ColorPickerItem::SetSelected(bool selected) { Show(SelectedBG, selected); }
// The active state of LockedGroup is the lock state itself; a slot without that group counts as
// unlocked.
bool ColorPickerItem::IsLocked() const { return LockedGroup && LockedGroup->activeSelf(); }
void ColorPickerItem::OnButtonPressed() {
    if (ClickCallback) ClickCallback(this);
}

const ColorItem* ColorPicker::SelectedItem() {
    if (!shopData || !gameData) return nullptr;
    if (const ColorItem* item = shopData->GetColorItemFromColorID(gameData->ColorIndex())) return item;
    // The stored ID matches no colour, so the first picker colour is selected and saved, and later
    // lookups agree with what is shown.
    const ColorItem* fallback = shopData->GetColorItemFromPickerIndex(0);
    if (fallback) {
        gameData->SetColor(fallback->ID);
        gameData->SaveLocal();
    }
    return fallback;
}

void ColorPicker::OnEnable() {
    if (!shopData) return;
    Show(NewItem, shopData->hasNewItem);
    if (const ColorItem* item = SelectedItem()) ShowSelected(*item);
}

void ColorPicker::OnDisable() { ClosePicker(); }

void ColorPicker::OnButtonClicked() {
    if (shopData && shopData->hasNewItem) {
        Show(NewItem, false);
        shopData->ResetNewItem();
    }
    RefreshColorItems();
    // The flag flips first, so the trigger and the sound below describe the new state.
    isPickerShowed = !isPickerShowed;
    if (animator) animator->SetTrigger(isPickerShowed ? "Show" : "Hide");
    PlaySound(isPickerShowed ? SoundIDs::SFX_ACCEPT : SoundIDs::SFX_BACK);
}

void ColorPicker::RefreshColorItems() {
    if (!shopData || !gameData) return;
    SelectedItem();  // repairs an unknown selection first
    const int n = shopData->ColorPickerCount();
    for (size_t i = 0; i < items.size(); ++i) {
        ColorPickerItem* slot = items[i];
        if (!slot) continue;
        const int index = static_cast<int>(i);
        // With 3 picker colours and 8 slots, indexes 0 to 2 are unlocked and 3 to 7 locked. A null
        // slot is skipped but still uses up its index.
        slot->SetLocked(index >= n);
        slot->ClickCallback = [this](ColorPickerItem* item) { OnItemClicked(item); };
        slot->SetID(index);
        if (index >= n) {
            slot->SetNewItem(false);
            slot->SetSelected(false);
            continue;
        }
        const ColorItem* c = shopData->GetColorItemFromPickerIndex(index);
        if (!c) continue;
        slot->SetColor(c->color);
        slot->SetTexture(PatternOf(*c));
        const bool selected = c->ID == gameData->ColorIndex();
        slot->SetSelected(selected);
        slot->SetNewItem(c->isNew);
        // The mark is cleared in the shop data after the slot has shown it. It stays visible until
        // the next refresh, which also runs on the click that closes the panel.
        const_cast<ColorItem*>(c)->isNew = false;
        if (selected) {
            selectedIndex = index;
            ShowSelected(*c);
        }
    }
}

void ColorPicker::OnItemClicked(ColorPickerItem* item) {
    if (!item || item->IsLocked() || !shopData || !gameData) return;
    // The old slot is unmarked before selectedIndex is overwritten. Clicking the slot already
    // selected turns its mark off here and on again below.
    if (selectedIndex != -1 && selectedIndex < static_cast<int>(items.size()) && items[static_cast<size_t>(selectedIndex)])
        items[static_cast<size_t>(selectedIndex)]->SetSelected(false);
    PlaySound(SoundIDs::SFX_ACCEPT);
    selectedIndex = item->Index();
    const ColorItem* c = shopData->GetColorItemFromPickerIndex(selectedIndex);
    if (!c) return;
    gameData->SetColor(c->ID);
    gameData->SaveLocal();
    ShowSelected(*c);
    item->SetSelected(true);
    item->SetNewItem(false);
}

void ColorPicker::ClosePicker() {
    // OnDisable comes through here too, and a panel already closed must not get another "Hide"
    // trigger.
    if (!isPickerShowed) return;
    if (animator) animator->SetTrigger("Hide");
    isPickerShowed = false;
}

void PaletteItem::SetColor(engine::Color color) { swatch_.SetColor(ColorItem, color); }
void PaletteItem::SetTexture(std::shared_ptr<engine::Texture> texture) {
    swatch_.SetTexture(ColorItem, std::move(texture));
}
void PaletteItem::SetLock(bool isLocked) {
    Show(LockedGroup, isLocked);
    Show(UnlockedGroup, !isLocked);
}

void DotItem::Awake() {
    if (!dotImage) dotImage = gameObject()->GetComponent<engine::UIImage>();
}
void DotItem::SetActive(bool active) {
    // Entry 0 is the active colour and entry 1 the inactive one; with fewer than two entries the
    // dot is left unchanged.
    if (dotImage && statusColors.size() >= 2) dotImage->color = statusColors[active ? 0 : 1];
}

}  // namespace Marrowick
