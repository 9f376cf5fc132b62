#include "levels/AutoColoringItem.h"

#include "engine/core/GameObject.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Renderers.h"
#include "engine/ui/UIGraphics.h"
#include "levels/InGameMenus.h"
#include "levels/RoundInfo.h"
#include "progress/ShopData.h"

namespace Marrowick {

void AutoColoringItem::OnEnable() { Paint(); }

void AutoColoringItem::Update() {
    const int id = roundInfo ? roundInfo->GetItemColor(itemName) : -1;
    if (id != painted_ || Shown(id) != shown_) Paint();
}

bool AutoColoringItem::Shown(int id) const {
    if (!hideUntilColored) return true;
    if (id < 0) return false;
    // The level's own item, already won before: out of the scene until this attempt wins it.
    GameHandler* game = GameHandler::Instance();
    const bool asked = game && !game->HasWon() && roundInfo && roundInfo->GetCurrentItemKey() == itemName;
    return !asked;
}

void AutoColoringItem::Paint() {
    const int id = roundInfo ? roundInfo->GetItemColor(itemName) : -1;
    painted_ = id;
    const ColorItem* item = id >= 0 && shopData ? shopData->GetColorItemFromColorID(id) : nullptr;
    engine::Color paint = engine::Color::White();
    if (item) {
        paint = item->paintColor;
        if (!item->paintMaterial.empty() && !material) {
            if (auto base = engine::GfxAssets::FindMaterial(item->paintMaterial)) {
                material = base->Clone();
                if (!item->texture.empty())
                    if (auto tex = engine::GfxAssets::FindTexture(item->texture)) material->SetTexture("_MixTex", tex);
            }
        }
    }
    const bool show = Shown(id);
    shown_ = show;
    for (engine::UIImage* image : imageLayers) {
        if (!image) continue;
        image->color = paint;
        image->material = nullptr;
        if (image->gameObject() != gameObject()) image->gameObject()->SetActive(show);
    }
    for (engine::SpriteRenderer* sprite : spriteLayers) {
        if (!sprite) continue;
        sprite->color = paint;
        sprite->SetMaterial(material);  // null: the shared default sprite material
        sprite->SetEnabled(show);
    }
}

}  // namespace Marrowick
