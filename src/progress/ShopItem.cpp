/*
 * Shows a cell's state by switching its child objects, and reads chosen and locked back from those
 * same objects instead of separate flags. Parts that are not assigned are skipped.
 */
#include "progress/ShopItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIGraphics.h"
#include "progress/ShopData.h"

namespace Marrowick {

void ShopItem::Switch(engine::Ref<engine::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

bool ShopItem::IsChosen() const { return ChosenIcon && ChosenIcon->activeSelf(); }
bool ShopItem::IsLocked() const { return LockedIcon && LockedIcon->activeSelf(); }

void ShopItem::SetColor(engine::Color color) {
    if (ColorItem) ColorItem->color = color;
}

void ShopItem::SetTexture(std::shared_ptr<engine::Sprite> pattern) {
    if (ColorItem) ColorItem->SetSprite(std::move(pattern));
}

void ShopItem::OnPressed() {
    if (ButtonClicked) ButtonClicked(this);
}

// The count is taken here, so later changes to isNew reach the badge only when this runs again.
void ShopNotify::OnEnable() {
    const int count = shopData ? shopData->NewItemsCount() : 0;
    if (Notification) Notification->SetActive(count > 0);
    if (Number) Number->SetText(std::to_string(count));
}

}  // namespace Marrowick
