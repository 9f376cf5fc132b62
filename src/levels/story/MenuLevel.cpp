/*
 * Builds the level select and decides what a press on a level does. MenuLevel::Initialize creates
 * one Episode per page, hands it the shared roundInfo and save data, and tells the scroller how
 * many pages exist; each Episode then creates its LevelItem buttons. A press travels from
 * LevelItem through ButtonPressedAction to Episode::OnLevelButtonPressed, which opens the replay,
 * starts the level or shows the hearts popup. LateUpdate switches off the content of pages outside
 * the view.
 */
#include "levels/story/MenuLevel.h"

#include <algorithm>

#include "core/Logger.h"
#include "drawing/DrawingFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "levels/story/EpisodesScroller.h"
#include "levels/story/PopupReplay.h"
#include "levels/story/SOHolder.h"
#include "levels/story/StoryHooks.h"
#include "progress/SaveGameData.h"
#include "services/TrackingManager.h"
#include "ui/Localization.h"
#include "ui/UIManager.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;

namespace {
constexpr const char* kTag = "[MenuLevel]";

// Without a level table the count is 0, so no page is built and the index checks turn down every
// level.
int LevelCount() { return GameSettings::Levels ? static_cast<int>(GameSettings::Levels->size()) : 0; }
}  // namespace

bool LevelSelectCheat() { return GameSettings::EnableCheat(); }

// ---- LevelItem ------------------------------------------------------------------------------

void LevelItem::SetLevel(int index) {
    // Indices start at 0 and the label at 1, so index 45 reads 46. roundInfo must be set before
    // this call, or UpdateTexture returns without looking for a picture.
    levelIndex = index;
    if (Level) Level->SetText(std::to_string(index + 1));
    UpdateTexture();
}

void LevelItem::SetUnlock(bool unlocked) {
    unlocked_ = unlocked;
    if (LockMask) LockMask->SetActive(!unlocked);
    if (button) button->SetInteractable(unlocked);
    if (topImg) topImg->color = unlocked ? activeColor : inactiveColor;
    UpdateNextMark();
}

void LevelItem::UpdateNextMark() {
    // The mark depends on both flags, so SetUnlock and UpdateTexture each call this after changing
    // theirs.
    if (NextMark) NextMark->SetActive(unlocked_ && !hasDrawing_);
}

void LevelItem::UpdateTexture() {
    if (levelIndex < 0 || !roundInfo || !imgDraw || levelIndex >= LevelCount()) return;
    auto picture = DrawingFiles::LoadPicture(roundInfo->GetExactItemName(levelIndex));
    // Set before the mark is updated, since a level that has a picture no longer shows it.
    hasDrawing_ = static_cast<bool>(picture);
    UpdateNextMark();
    if (!picture) {
        imgDraw->SetSprite(nullptr);
        // The image object is switched off as well, so that no empty image is drawn in its place.
        imgDraw->gameObject()->SetActive(false);
        return;
    }
    imgDraw->gameObject()->SetActive(true);
    imgDraw->SetSprite(engine::Sprite::Create(
        picture, {0, 0, static_cast<float>(picture->Width()), static_cast<float>(picture->Height())}, {0.5f, 0.5f}, 100));
}

// Reads the progress and the picture again, so a button built earlier shows what was won since.
// With LevelsUnlock at 5, indices 0 to 5 are open. Without save data the earlier lock state stays.
void LevelItem::OnEnable() {
    if (LevelSelectCheat()) SetUnlock(true);
    else if (gameData) SetUnlock(gameData->LevelsUnlock() >= levelIndex);
    UpdateTexture();
}

void LevelItem::OnButtonPressed() {
    if (!unlocked_) return;  // a locked button does not react
    if (ButtonPressedAction) ButtonPressedAction(levelIndex);
}

// ---- Episode --------------------------------------------------------------------------------

void Episode::UpdateTitle() {
    // episodeIndex is -1 until Initialize, so an earlier OnEnable leaves the title as it is.
    if (Title && episodeIndex >= 0)
        Title->SetText(Localization::GetTextWithID("UI_EPISODE") + " " + std::to_string(episodeIndex + 1));
}

void Episode::OnEnable() { UpdateTitle(); }

void Episode::SetBanner(std::shared_ptr<engine::Sprite> sprite) {
    if (!Banner) return;
    // Remembered so that SetOnScreen does not switch an empty banner back on.
    hasBanner_ = static_cast<bool>(sprite);
    Banner->SetSprite(sprite);
    Banner->gameObject()->SetActive(hasBanner_ && onScreen_);
}

void Episode::SetOnScreen(bool onScreen) {
    // MenuLevel calls this for its pages every frame, so an unchanged state must cost nothing.
    if (onScreen == onScreen_) return;
    onScreen_ = onScreen;
    engine::Transform* t = transform();
    // The children are switched and not the page itself, which keeps its rect for the next
    // visibility test.
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        const bool isBanner = Banner && child == Banner->gameObject();
        child->SetActive(onScreen && (!isBanner || hasBanner_));
    }
}

void Episode::Initialize(int index) {
    if (isInitialized) return;
    isInitialized = true;
    episodeIndex = index;
    UpdateTitle();
    const int unlocked = gameData ? gameData->LevelsUnlock() : 0;
    const int levels = LevelCount();
    for (int i = 0; i < MAX_LEVEL; ++i) {
        // Page 2 starts at level 2 * 20 = 40, so its button i = 5 is level 45.
        const int level = index * MAX_LEVEL + i;
        if (level >= levels) break;  // no button past the table
        engine::GameObject* go = engine::Template::InstantiateNamed(Item, Content);
        LevelItem* item = go ? go->GetComponent<LevelItem>() : nullptr;
        if (!item) {
            Logger::Error("Level button template \"" + Item + "\" has no LevelItem", kTag);
            if (go) engine::Object::Destroy(go);
            // The buttons made so far stay. isInitialized is already true, so a later call does
            // not try again.
            return;
        }
        // Given before SetLevel, which needs it to find the level's picture.
        item->roundInfo = roundInfo;
        item->SetLevel(level);
        item->SetUnlock(LevelSelectCheat() || unlocked >= level);
        item->gameData = gameData;
        item->ButtonPressedAction = [this](int id) { OnLevelButtonPressed(id); };
        items_.push_back(item);
    }
}

// A level with a saved picture opens its replay, whatever the hearts. A level without one starts
// if a heart is left, and otherwise the hearts popup opens and the current level stays unchanged.
void Episode::OnLevelButtonPressed(int levelId) {
    // Presses during a transition are dropped, so a second tap cannot start another level.
    if (SOHolder::TransitionBusy() || !roundInfo) return;
    if (levelId < 0 || levelId >= LevelCount()) return;
    PlayUISound(SoundIDs::SFX_ACCEPT);
    if (DrawingFiles::FindPicture(roundInfo->GetExactItemName(levelId))) {
        // The replay only shows the level: its popup puts the level to play back when it closes.
        const int playing = roundInfo->CurrentLevel();
        // The level being played was read just before, because this call replaces it. The popup
        // reads the current level when it is enabled, so the level must be set before the push.
        roundInfo->SetLevel(levelId);
        if (UIManager* ui = UIManager::Instance())
            if (auto* replay = dynamic_cast<PopupReplay*>(ui->GetMenuItem(MenuType::POPUP_REPLAY)))
                replay->returnLevel = playing;
        StoryHooks::PushMenu(MenuType::POPUP_REPLAY);
    } else if (gameData && gameData->Hearts() > 0) {
        roundInfo->SetLevel(levelId);
        StoryHooks::StartLevel(levelId);
    } else {
        StoryHooks::PushMenu(MenuType::POPUP_HEARTS);
    }
}

// ---- MenuLevel ------------------------------------------------------------------------------

void MenuLevel::Awake() {
    MenuItem::Awake();
    Initialize();
}

void MenuLevel::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    // One page per full episode of the table, banner or not, so every level has a button and
    // the row and the scroller count the same pages.
    const int pages = LevelCount() / Episode::MAX_LEVEL;
    if (static_cast<int>(episodeBanner.size()) < pages)
        Logger::Error(std::to_string(pages) + " episodes but " + std::to_string(episodeBanner.size()) + " banners", kTag);
    // Pages take the width of the menu's own rect, so one page spans the menu; 1080 is used when
    // there is no such rect or its width is not positive.
    float width = 1080;
    if (auto* canvas = EpisodeParent ? dynamic_cast<engine::RectTransform*>(transform()) : nullptr)
        width = canvas->rect().width;
    for (int p = 0; p < pages; ++p) {
        engine::GameObject* go = engine::Template::InstantiateNamed(EpisodeTemplate, EpisodeParent);
        Episode* page = go ? go->GetComponent<Episode>() : nullptr;
        if (!page) {
            Logger::Error("Episode page template \"" + EpisodeTemplate + "\" has no Episode", kTag);
            if (go) engine::Object::Destroy(go);
            break;
        }
        // A page past the end of the banner list gets none, and its banner object stays hidden.
        page->SetBanner(p < static_cast<int>(episodeBanner.size()) ? episodeBanner[static_cast<size_t>(p)] : nullptr);
        // Both pointers must be in place before Initialize, which passes them on to the buttons.
        page->SetRoundInfo(roundInfo);
        page->SetSaveGameData(saveGameData);
        page->Initialize(p);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(go->transform()))
            rect->SetSizeDelta({width > 0 ? width : 1080, rect->sizeDelta().y});
        pages_.push_back(page);
    }
    // Counts the pages really built, since a bad template ends the loop early and the dots must
    // match the row.
    if (epsSroller) epsSroller->SetUp(static_cast<int>(pages_.size()));
}

void MenuLevel::OnEnable() { TrackingManager::SendEvent("reach_menu_select_screen"); }

void MenuLevel::LateUpdate() {
    // Only the pages in the view draw (at most two while a page snaps).
    auto* view = epsSroller && epsSroller->scrollRect
                     ? dynamic_cast<engine::RectTransform*>(epsSroller->scrollRect->transform())
                     : nullptr;
    if (!view) return;
    const engine::Rect v = view->WorldRect();
    for (Episode* page : pages_) {
        auto* rect = dynamic_cast<engine::RectTransform*>(page->transform());
        if (!rect) continue;
        const engine::Rect r = rect->WorldRect();
        // A strict overlap test: with a view from 0 to 1080, a page starting at 1080 only touches
        // it and is off, while one at 1079 is on.
        page->SetOnScreen(r.x < v.x + v.width && r.x + r.width > v.x);
    }
}

void MenuLevel::OnStartPlayingAnimShow() {
    MenuItem::OnStartPlayingAnimShow();
    // Forced, so the menu opens already standing on the current level's page instead of sliding to
    // it.
    if (epsSroller) epsSroller->UpdatePosition(true);
}

void MenuLevel::OnBackPressed() {
    if (UIManager* ui = UIManager::Instance()) ui->OnHomeButtonPressed();
}

}  // namespace Marrowick
