#pragma once
// The heart row (full and empty hearts, the countdown to the next one) and the hearts popup.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "progress/HeartDisplay.h"
#include "ui/MenuItem.h"

namespace engine {
class Sprite;
class Text;
class Transform;
class UIImage;
}  // namespace engine

namespace Marrowick {

class SaveGameData;
class BasicEvent;
class RewardedVideoButton;

class LifeInfo : public HeartDisplay {
public:
    static constexpr int FILL = 0;
    static constexpr int EMPTY = 1;

    engine::Ref<engine::GameObject> HeartPref;
    engine::Ref<engine::Transform> HeartsContainer;
    std::vector<std::shared_ptr<engine::Sprite>> HeartSprites;
    std::vector<engine::Ref<engine::UIImage>> hearts;
    engine::Ref<RewardedVideoButton> rewardedButton;

    void RefreshHearts();
    // The rewarded-video button's result: a heart, saved at once.
    void OnRewardedCallback(bool isSuccess);

    void Awake() override;

protected:
    void Redraw() override { RefreshHearts(); }
    void ShowCountdown(bool show) override;

private:
    void BuildRow();
};

class PopupHeart : public PopupItem {
public:
    static constexpr const char* FIRST_INIT_FIREBASE = "FIRST_INIT_FIREBASE";
    BasicEvent* InitFirebaseEvent = nullptr;

    // The shell also registers it as the shop (the header's plus): each reports its own type.
    MenuType GetMenuType() override {
        return registeredType == MenuType::POPUP_SHOP ? MenuType::POPUP_SHOP : MenuType::POPUP_HEARTS;
    }
    void OnEndPlayingAnimShow() override;
    void OnInviteButtonPressed();
};

class PopupGift : public PopupItem {
public:
    engine::Ref<engine::GameObject> GiftTabButton, InboxTabButton, GiftContent, InboxContent;
    engine::Ref<engine::Text> lbTitle;
    // Whether the inbox holds received gifts (the inbox service sets it).
    static inline std::function<bool()> hasReceivedGifts;

    MenuType GetMenuType() override { return MenuType::POPUP_GIFT; }
    void OnStartPlayingAnimShow() override;
    void OnInboxTabPressed();
    void OnGiftTabPressed();
    void OnInviteButtonPressed();

private:
    void ShowTab(bool inbox);
};

}  // namespace Marrowick
