/*
 * Fills the two cards of the conflict popup from SyncDataManager and hands the player's answer
 * back to it. OnEnable reads the local record and the server copy; if either is missing or no
 * conflict is flagged, it only sets hideWhenReady_, and Update closes the popup later. Both
 * choices tell SyncDataManager first and then close, while the close button reports a dismissal
 * instead.
 */
#include "social/PopupConflict.h"

#include "engine/gfx/Sprite.h"
#include "engine/ui/UIGraphics.h"
#include "core/GameSettings.h"
#include "progress/HeartHUD.h"
#include "progress/SaveGameData.h"
#include "progress/SyncGameData.h"
#include "social/FBManager.h"
#include "social/SyncDataManager.h"
#include "ui/Localization.h"
#include "ui/UIManager.h"

namespace Marrowick {

// With LevelsUnlocked at 7 the card shows level 8.
std::string ConflictDataItem::LevelsText(const SyncGameData& data) {
    return Localization::GetTextWithID("UI_LEVEL") + " " + std::to_string(data.LevelsUnlocked + 1);
}

std::string ConflictDataItem::HeartsText(const SyncGameData& data) {
    return HeartHUD::GetHeartColorString(data.Hearts) + "/" +
           std::to_string(GameSettings::MaxHearts + GameSettings::ExtraHeartCap);
}

void ConflictDataItem::SetInfo(const std::string& playerName, const SyncGameData& data) {
    if (PlayerName) PlayerName->SetText(playerName);
    if (Levels) Levels->SetText(LevelsText(data));
    if (Hearts) Hearts->SetText(HeartsText(data));
}

void ConflictDataItem::ShowPicture(const std::shared_ptr<UserProfile>& user) {
    // Set before the request, because the callback compares its id with shownId to drop a picture
    // that arrives late for another user.
    shownId = user->Id;
    // The callback can outlive the card, so it holds a Ref that it tests before use instead of a
    // bare this.
    engine::Ref<ConflictDataItem> self(this);
    user->RequestAvatar([self](const std::string& id, const std::shared_ptr<engine::Texture2D>& avatar) {
        // The card may show someone else by the time the picture arrives.
        if (!self || self->shownId != id || !avatar || !self->Picture) return;
        self->Picture->SetSprite(engine::Sprite::Create(avatar));
    });
}

void PopupConflict::OnEnable() {
    SyncDataManager* sync = SyncDataManager::Instance();
    // OnlineData and saveGameData are dereferenced below, so both must be present before a card is
    // filled.
    hideWhenReady_ = !sync || !sync->IsConflictData || !sync->OnlineData() || !sync->saveGameData;
    if (hideWhenReady_) return;
    if (LocalData) LocalData->SetInfo(Localization::GetTextWithID("UI_GUEST"), sync->saveGameData->LocalData());
    if (CloudData) {
        FBManager* fb = FBManager::Instance();
        std::string name = fb ? fb->GetUserName() : std::string();
        // The server's card still needs a title when there is no manager or the user name is
        // empty.
        if (name.empty()) name = Localization::GetTextWithID("UI_CLOUD_DATA");
        CloudData->SetInfo(name, *sync->OnlineData());
        if (fb && fb->CurrentUser()) CloudData->ShowPicture(fb->CurrentUser());
    }
}

void PopupConflict::Update() {
    // Nothing to choose between: leave as soon as the show has settled.
    if (!hideWhenReady_ || isInMenuTransision) return;
    UIManager* ui = UIManager::Instance();
    if (ui && ui->IsMenuInTransition()) return;
    // Cleared before closing, so later frames do not pop a second popup.
    hideWhenReady_ = false;
    Close();
}

void PopupConflict::Close() {
    if (UIManager* ui = UIManager::Instance()) ui->PopPopup(false);
}

void PopupConflict::OnChooseMyData() {
    // A tap during the transition is ignored, so a double tap cannot answer twice or pop another
    // popup.
    if (isInMenuTransision) return;
    PlayUISound(SoundIDs::SFX_ACCEPT);
    if (SyncDataManager* sync = SyncDataManager::Instance()) sync->OnChooseMyData();
    Close();
}

void PopupConflict::OnChooseServerData() {
    if (isInMenuTransision) return;
    PlayUISound(SoundIDs::SFX_ACCEPT);
    if (SyncDataManager* sync = SyncDataManager::Instance()) sync->OnChooseServerData();
    Close();
}

void PopupConflict::OnCloseButton() {
    // Reported before the base class closes the popup, so the conflict is recorded as unanswered
    // rather than settled.
    if (SyncDataManager* sync = SyncDataManager::Instance()) sync->OnConflictDismissed();
    PopupItem::OnCloseButton();
}

}  // namespace Marrowick
