/*
 * Shows the reward at the front of the shop's announcement queue and pays its hearts on
 * collecting. The show step copies the item into shown_ and clears collected_; OnCollect, which
 * close and back also reach, sets the flag, pays, saves and pops. Once hidden, the popup reports
 * the item's serial to the shop as finished, but only if it was collected.
 */
#include "ui/PopupUnlocked.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIGraphics.h"
#include "core/GameSettings.h"
#include "core/LocalizedTexts.h"
#include "progress/SaveGameData.h"
#include "ui/UIManager.h"

namespace Marrowick {

// An amount above zero is kept. Otherwise it is chosen from the unlocked level and written into
// the item, so later progress does not change it.
int PopupUnlocked::HeartsOf(UnlockItem& item) const {
    if (item.amount <= 0) {
        const bool tutorial = gameData && gameData->LevelsUnlock() == GameSettings::FinishTutorialLevel;
        item.amount = tutorial ? GameSettings::TutorialRewarded : GameSettings::ExtraHeartsRewarded;
    }
    return item.amount;
}

void PopupUnlocked::OnStartPlayingAnimShow() {
    PopupItem::OnStartPlayingAnimShow();
    collected_ = false;
    if (!shopData) return;
    if (!shopData->announcements.empty()) {
        UnlockItem& front = shopData->announcements.front();
        // Works on the queue's own entry, so the amount chosen here is already in it when it is
        // copied to unlockedItem and then to shown_.
        if (front.type == RewardType::HEARTS) HeartsOf(front);
        shopData->unlockedItem = front;
    }
    shown_ = shopData->unlockedItem;
    const bool hearts = shown_.type == RewardType::HEARTS;
    if (HeartGroup) HeartGroup->SetActive(hearts);
    if (ColorGroup) ColorGroup->SetActive(!hearts);
    if (hearts) {
        const bool tutorial = gameData && gameData->LevelsUnlock() == GameSettings::FinishTutorialLevel &&
                              shown_.amount == GameSettings::TutorialRewarded;
        if (Title) Title->SetText(LocalizedTexts::GetTextWithID(tutorial ? "TUTORIAL_REWARDED" : "ENDING_PHRASE_23"));
        if (plusHearts) plusHearts->SetText("+" + std::to_string(HeartsOf(shown_)));
    } else {
        if (Title) Title->SetText(LocalizedTexts::GetTextWithID("NEW_COLOR_UNLOCKED"));
        engine::Color c;
        if (ColorItem && ShopData::TryParseHexColor(shown_.value, c)) ColorItem->color = c;
    }
}

void PopupUnlocked::OnCollect() {
    // One collect per showing: collect then back pays once.
    if (collected_) return;
    collected_ = true;
    PlayUISound(SoundIDs::SFX_ACCEPT);
    // An item already marked as granted is announced but adds no hearts.
    if (shown_.type == RewardType::HEARTS && !shown_.granted && gameData) {
        gameData->AddHearts(HeartsOf(shown_));
        gameData->SaveLocal();
    }
    // Without a manager nothing would end the hide, so its last step is called directly and the
    // announcement is still finished.
    if (UIManager* ui = UIManager::Instance()) ui->PopPopup(false);
    else OnEndPlayingAnimHide();
}

void PopupUnlocked::OnEndPlayingAnimHide() {
    PopupItem::OnEndPlayingAnimHide();
    if (!shopData || !collected_) return;
    // The serial is taken before shown_ is reset, as the routine below needs it later.
    const int serial = shown_.serial;
    shown_ = {};
    // The next announcement waits for this popup's transition to end (a push during it is dropped).
    ShopData* shop = shopData;
    // Started on the engine, so the wait does not hang on this popup, which has just been hidden.
    // The shop and serial are passed as parameters because a coroutine copies those into its
    // frame; captures would live in the lambda, a temporary gone after this statement.
    engine::Engine::Get().StartRoutine([](ShopData* s, int done) -> engine::Routine {
        co_await engine::WaitWhile([] {
            UIManager* ui = UIManager::Instance();
            return ui && ui->IsMenuInTransition();
        });
        s->FinishAnnouncement(done);
    }(shop, serial));
}

}  // namespace Marrowick
