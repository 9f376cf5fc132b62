#pragma once
// Announces one reward of the queue (a new colour or a heart milestone) and collects it once.
#include "engine/core/Object.h"
#include "progress/ShopData.h"
#include "ui/MenuItem.h"

namespace engine {
class Text;
class UIImage;
}  // namespace engine

namespace Marrowick {

class SaveGameData;

class PopupUnlocked : public PopupItem {
public:
    ShopData* shopData = nullptr;
    SaveGameData* gameData = nullptr;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::GameObject> HeartGroup;
    engine::Ref<engine::Text> plusHearts;
    engine::Ref<engine::GameObject> ColorGroup;
    engine::Ref<engine::UIImage> ColorItem;

    MenuType GetMenuType() override { return MenuType::POPUP_UNLOCKED; }
    void OnStartPlayingAnimShow() override;
    void OnEndPlayingAnimHide() override;
    void OnCollect();
    void OnCloseButton() override { OnCollect(); }
    void OnBackPressed() override { OnCollect(); }

    const UnlockItem& Shown() const { return shown_; }
    // Hearts of a heart milestone: decided when it is first shown and kept with it.
    int HeartsOf(UnlockItem& item) const;

private:
    UnlockItem shown_;
    bool collected_ = true;
};

}  // namespace Marrowick
