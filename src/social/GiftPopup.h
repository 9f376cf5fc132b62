#pragma once
// The gift popup: the sending tab (friends who play, one heart a day each), the inbox tab
// (hearts friends sent, collected once each), the badge with the number waiting, the invite
// button's reward, and the loading indicator.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/events/Channels.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "progress/LocalClock.h"
#include "ui/MenuItem.h"

namespace engine {
class Texture2D;
}

namespace Marrowick {

class SaveGameData;

// One row of either tab.
class GiftItem : public engine::Behaviour {
public:
    engine::Ref<engine::RawImage> Avatar;
    engine::Ref<engine::Text> MainText;
    engine::Ref<engine::GameObject> SubText;
    engine::Ref<engine::Text> ButtonText;
    engine::Ref<engine::UIImage> Background;
    engine::Ref<engine::GameObject> button;
    std::vector<engine::Color> HierachyColors{engine::Color{1, 1, 1, 1}, engine::Color{0.95f, 0.93f, 0.98f, 1}};
    std::string ItemID;
    std::function<void(GiftItem*)> ButtonCallback;

    void OnButtonPressed();
    void SetEven(bool isEven);
    void SetTexture(const std::shared_ptr<engine::Texture2D>& tex);
    void ShowButton(bool show);
    bool IsButtonShown() const;
    // Asks the profile's picture for this row; it is taken only while the row still shows that id.
    void RequestPicture(const std::string& profileId);
};

// The store keys of the day's gifts.
struct GiftKeys {
    static constexpr const char* GIFT_SENT_IDS = "GIFT_SENT_IDS";
    static constexpr const char* GIFT_TODAY = "GIFT_TODAY";
    static constexpr const char* FIRST_INIT_FIREBASE = "FIRST_INIT_FIREBASE";
};

// Stores the first-gift marker and raises the push-registration channel, once.
void FirstGiftStep(BasicEvent* initFireBaseEvent);
// Whether `id` is a whole entry of the comma-joined list.
bool IsInSentList(const std::string& list, const std::string& id);
// Seconds from `now` to the next local midnight (1..86400).
int SecondsToNextDay(DateTime now);

class GiftingTab : public engine::Behaviour {
public:
    SaveGameData* gameData = nullptr;
    std::string ItemTemplate = "GiftItem";
    engine::Ref<engine::Transform> Content;
    BoolEvent* ShowLoadingEvent = nullptr;
    BasicEvent* InitFireBaseEvent = nullptr;
    engine::Ref<engine::GameObject> objWaiting;
    engine::Ref<engine::Text> lbTime;
    std::vector<engine::Ref<GiftItem>> poolItems;
    bool isStarted = false;
    std::string SentIds;
    int totalWaitSeconds = 0;
    int totalAvailableGift = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void RefreshList();
    void OnSendGiftPressed(GiftItem* item);
    void SendAllFriends();
    void CheckDayEnd();
    void ResetSave();
    void RecheckTimer();
    void UpdateTimer();
    engine::Routine StartCountDown();

    // Ids whose send is in flight (their buttons stay hidden).
    const std::set<std::string>& Sending() const { return sending_; }

private:
    GiftItem* TakeRow();
    void Loading(bool show);
    void SendGroup(const std::vector<std::string>& ids);
    void OnSent(const std::vector<std::string>& ids, bool ok);
    void AppendSent(const std::vector<std::string>& ids);
    std::string GiftText() const;

    engine::RoutineHandle countDown_{};
    bool counting_ = false;
    std::set<std::string> sending_;
};

class GiftsInboxTab : public engine::Behaviour {
public:
    SaveGameData* gameData = nullptr;
    BasicEvent* InitFireBaseEvent = nullptr;
    std::string InboxItemTemplate = "GiftItem";
    engine::Ref<engine::Transform> Content;
    std::vector<engine::Ref<GiftItem>> poolItems;
    engine::Ref<engine::GameObject> EmptyObject;
    BoolEvent* ShowLoadingEvent = nullptr;
    bool isStarted = false;

    void Start() override;
    void OnEnable() override;

    void RefreshList();
    void OnCollectGiftPressed(GiftItem* item);
    int ShownRows() const;

private:
    GiftItem* TakeRow();
    void Loading(bool show);
    void ListGifts(bool ok);
    int generation_ = 0;
};

class GiftNotify : public engine::Behaviour {
public:
    engine::Ref<engine::Text> number;
    engine::Ref<engine::GameObject> Notify;
    bool isStartCall = false;

    void Start() override;
    void UpdateGiftNotification();
    static std::string CountText(int count);
};

class InviteFriendButton : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> RewardedGroup;
    engine::Ref<engine::Text> RewardNumber;
    BasicEvent* FBInviteEvent = nullptr;
    void OnEnable() override;
    void OnPressed();
};

// Shows or hides its object when the loading channel says so.
class LoadingIndicator : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    void Show(bool show);
};

void RegisterGiftTypes();

}  // namespace Marrowick
