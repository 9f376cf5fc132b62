#pragma once
// The heart row (full and empty hearts, the countdown to the next one) and the hearts popup.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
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

class LifeInfo : public engine::Behaviour {
public:
    static constexpr int FILL = 0;
    static constexpr int EMPTY = 1;

    engine::Ref<engine::GameObject> HeartPref;
    engine::Transform* HeartsContainer = nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> HeartSprites;
    engine::Text* Description = nullptr;
    SaveGameData* gameData = nullptr;
    std::vector<engine::UIImage*> hearts;
    double remainSeconds = 0;

    void Refresh();
    void RefreshHearts();
    // The rewarded-video button's result (the ads issue wires its button to this).
    void OnRewardedCallback(bool isSuccess);
    bool TickerRunning() const { return static_cast<bool>(ticker_); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void BuildRow();
    void StopTicker();
    engine::Routine Ticker();

    engine::RoutineHandle ticker_;
    bool refreshing_ = false;
};

class PopupHeart : public PopupItem {
public:
    static constexpr const char* FIRST_INIT_FIREBASE = "FIRST_INIT_FIREBASE";
    BasicEvent* InitFirebaseEvent = nullptr;

    MenuType GetMenuType() override { return MenuType::POPUP_HEARTS; }
    void OnEndPlayingAnimShow() override;
    void OnInviteButtonPressed();
};

class PopupGift : public PopupItem {
public:
    engine::Ref<engine::GameObject> GiftTabButton, InboxTabButton, GiftContent, InboxContent;
    engine::Text* lbTitle = nullptr;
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
