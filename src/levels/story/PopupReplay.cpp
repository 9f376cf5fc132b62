/*
 * Shows a finished level's drawing again by replaying its strokes, and offers to redraw or share
 * it. OnEnable loads the strokes and the picture for roundInfo's current level, and
 * OnEndPlayingAnimShow starts the auto-draw once the show animation is over. OnDisable stops and
 * erases it, then puts back the level in returnLevel unless OnReplay has chosen to play this one.
 */
#include "levels/story/PopupReplay.h"

#include <fstream>
#include <sstream>

#include "core/Logger.h"
#include "drawing/DrawingFiles.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Paths.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "levels/story/StoryHooks.h"
#include "progress/SaveGameData.h"
#include "services/TrackingManager.h"
#include "ui/UIManager.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;

void PopupReplay::OnEnable() {
    isShowPopupShare = false;
    redrawing_ = false;
    if (ActiveCameraRenderTexture) ActiveCameraRenderTexture->Raise(true);
    if (!roundInfo) return;
    if (levelText) levelText->SetText(std::to_string(roundInfo->CurrentLevel() + 1));
    const std::string current = roundInfo->GetCurrentItemName();
    // Strokes already loaded for the same item are kept. With none loaded the file is tried again,
    // as it may exist by now.
    if (itemName != current || !pointsInfo) {
        itemName = current;
        LoadPointsInfo();
    }
    // Cleared first, so a level without a picture does not share the previous one's.
    roundInfo->ShareImage = nullptr;
    // Files are kept under the level table's name, the same in every language.
    if (auto picture = DrawingFiles::LoadPicture(roundInfo->GetExactCurrentItemName())) roundInfo->ShareImage = picture;
    roundInfo->ShareItemName = roundInfo->GetCurrentItemNameWithPrefix();
    InitRenderImage();
}

void PopupReplay::LoadPointsInfo() {
    // Dropped before reading: after a missing or unreadable file there are no strokes, and nothing
    // is replayed.
    pointsInfo.reset();
    const auto file = DrawingFiles::PointsPath(roundInfo ? roundInfo->GetExactCurrentItemName() : itemName);
    // With an error code the file check reports failure as false instead of throwing.
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) return;  // nothing to replay
    const std::filesystem::path& path = *file;
    ++strokeFileReads;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    PointsInfo loaded;
    std::string error;
    if (!in || !PointsInfo::FromJson(text.str(), loaded, &error)) {
        Logger::Error("Strokes of " + itemName + " unreadable: " + error, "[LoadPointsInfo]");
        return;
    }
    pointsInfo = std::move(loaded);
}

void PopupReplay::InitRenderImage() {
    // Runs its course once, as the texture is then set. A height of 0 is turned away because the
    // ratio below divides by it.
    if (!renderImage || renderImage->texture || !renderTexture || renderTexture->Height() == 0) return;
    renderImage->texture = renderTexture;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(renderImage->transform())) {
        engine::Vector2 size = rect->sizeDelta();
        // Keeps the height and fits the width to the texture: height 600 with a 1080 x 1920
        // texture gives 337.5.
        size.x = size.y * static_cast<float>(renderTexture->Width()) / static_cast<float>(renderTexture->Height());
        rect->SetSizeDelta(size);
    }
}

void PopupReplay::OnEndPlayingAnimShow() {
    PopupItem::OnEndPlayingAnimShow();
    TrackingManager::SendEvent("show_replay_popup", itemName);
    // Only strokes that exist are replayed: a missing file starts no empty replay.
    if (pointsInfo && AutoDrawingEvent) AutoDrawingEvent->Raise(&*pointsInfo);
}

void PopupReplay::OnDisable() {
    // Stop the auto-draw first, or it goes on drawing into the erased area.
    if (StopAutoDrawingEvent) StopAutoDrawingEvent->Raise();
    if (EraseEvent) EraseEvent->Raise(true);
    if (ActiveCameraRenderTexture) ActiveCameraRenderTexture->Raise(false);
    // Only looked at: Play goes on with the level the player was at.
    if (!redrawing_ && returnLevel >= 0 && roundInfo) roundInfo->SetLevel(returnLevel);
    // Holds for one showing only, so a later one opened without a level to return to changes
    // nothing.
    returnLevel = -1;
}

void PopupReplay::OnReplay() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    // Missing save data counts as no hearts, and the popup stays open beneath the hearts popup.
    if (!gameData || gameData->Hearts() <= 0) {
        StoryHooks::PushMenu(MenuType::POPUP_HEARTS);
        return;
    }
    TrackingManager::SendEvent("press_redraw_button", itemName);
    // Must be set before the popup closes, or OnDisable would put returnLevel back and StartLevel
    // below would get the wrong level.
    redrawing_ = true;
    if (UIManager* ui = UIManager::Instance()) ui->PopPopup(false);
    itemName.clear();  // a new winning drawing is read on the next showing
    if (roundInfo) StoryHooks::StartLevel(roundInfo->CurrentLevel());
}

void PopupReplay::OnShareButtonPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    TrackingManager::SendEvent("press_share_button_at_replay", itemName);
    // The flag is set by the share popup's callback and cleared on each showing: until then a
    // press opens that popup, afterwards it raises ShareEvent directly.
    if (isShowPopupShare) {
        if (ShareEvent) ShareEvent->Raise();
        return;
    }
    // The callback may run after this popup is gone, so it holds a Ref and tests it instead of
    // using this.
    engine::Ref<PopupReplay> self(this);
    StoryHooks::PushMenu(MenuType::POPUP_SHARE, false, [self] {
        if (self) self->isShowPopupShare = true;
    });
}

}  // namespace Marrowick
