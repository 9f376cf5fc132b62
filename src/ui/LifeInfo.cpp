/*
 * Draws the row of hearts, adds a heart after a rewarded video, and runs the hearts and gift
 * popups. The row is built once in Awake up to the heart cap, and redraws then only swap sprites
 * according to the saved count. The video result changes the save first and refreshes the row
 * afterwards. The gift popup switches between two contents that share one title.
 */
#include "ui/LifeInfo.h"

#include "ads/RewardedVideoButton.h"
#include "core/LocalizedTexts.h"
#include "core/OfflineData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "core/GameSettings.h"
#include "progress/SaveGameData.h"
#include "services/TrackingManager.h"

namespace Marrowick {
using Quillfen::Utilities::OfflineData;

void LifeInfo::Awake() {
    if (rewardedButton) {
        // The video can end after this component is gone, so the callback holds a Ref and tests it
        // before use.
        engine::Ref<LifeInfo> self(this);
        rewardedButton->RegisterCallbacks(
            [self](bool isSuccess) {
                if (self) self->OnRewardedCallback(isSuccess);
            },
            nullptr);
    }
    // The icons are created before the base class wakes, so they exist for any redraw it starts.
    BuildRow();
    HeartDisplay::Awake();
}

// With an empty row and a cap of 5, the image of HeartPref becomes the first icon and the loop
// adds Heart1 to Heart4. A row that already reaches the cap is left alone.
void LifeInfo::BuildRow() {
    const int cap = GameSettings::HeartCap();
    if (static_cast<int>(hearts.size()) >= cap || !HeartPref) return;
    if (hearts.empty())
        if (auto* img = HeartPref->GetComponent<engine::UIImage>()) hearts.push_back(img);
    for (int i = 1; i < cap; ++i) {
        // A copy of the first icon: same size and layer, its own image.
        engine::GameObject* copy = engine::GameObject::Create("Heart" + std::to_string(i), HeartsContainer);
        copy->SetLayer(HeartPref->layer());
        auto* rect = copy->AddComponent<engine::RectTransform>();
        if (auto* source = dynamic_cast<engine::RectTransform*>(HeartPref->transform()))
            rect->SetSizeDelta(source->sizeDelta());
        auto* img = copy->AddComponent<engine::UIImage>();
        if (auto* first = HeartPref->GetComponent<engine::UIImage>()) img->color = first->color;
        hearts.push_back(img);
    }
}

void LifeInfo::RefreshHearts() {
    const int have = gameData ? gameData->Hearts() : 0;
    for (size_t i = 0; i < hearts.size(); ++i) {
        // With 3 hearts and 5 icons, indices 0 to 2 are full and 3 and 4 empty. Without save data
        // the count is 0 and the whole row is empty.
        const size_t which = static_cast<int>(i) < have ? FILL : EMPTY;
        if (!hearts[i] || which >= HeartSprites.size()) continue;
        hearts[i]->SetSprite(HeartSprites[which]);
        // The native size comes from the sprite, so this must follow SetSprite.
        hearts[i]->SetNativeSize();
    }
}

void LifeInfo::ShowCountdown(bool show) {
    // Shown: the ticker writes the text.
    if (!show && Description) Description->SetText("");
}

void LifeInfo::OnRewardedCallback(bool isSuccess) {
    if (!isSuccess || !gameData) return;
    TrackingManager::SendEvent("heart_rewarded");
    gameData->AddHearts(1);
    gameData->SaveLocal();  // a kill right after the video keeps the heart
    Refresh();
}

void PopupHeart::OnEndPlayingAnimShow() {
    PopupItem::OnEndPlayingAnimShow();
    if (OfflineData::ContainsKey(FIRST_INIT_FIREBASE)) return;
    // The key is stored before the event is raised, so a handler that leads back here finds it and
    // the event is not raised twice. Only the key's presence is tested, not its value.
    OfflineData::SetInt(FIRST_INIT_FIREBASE, 1);
    if (InitFirebaseEvent) InitFirebaseEvent->Raise();
}

void PopupHeart::OnInviteButtonPressed() { PlayUISound(SoundIDs::SFX_ACCEPT); }

void PopupGift::OnStartPlayingAnimShow() {
    PopupItem::OnStartPlayingAnimShow();
    // Opens on the inbox when gifts are waiting; without a hasReceivedGifts function it opens on
    // the sending tab.
    ShowTab(hasReceivedGifts && hasReceivedGifts());
}

void PopupGift::ShowTab(bool inbox) {
    if (GiftContent) GiftContent->SetActive(!inbox);
    if (InboxContent) InboxContent->SetActive(inbox);
    if (lbTitle) lbTitle->SetText(LocalizedTexts::GetTextWithID(inbox ? "UI_GET_HEARTS" : "UI_SEND_HEARTS"));
}

void PopupGift::OnInboxTabPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    ShowTab(true);
}

void PopupGift::OnGiftTabPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    ShowTab(false);
}

void PopupGift::OnInviteButtonPressed() { PlayUISound(SoundIDs::SFX_ACCEPT); }

}  // namespace Marrowick
