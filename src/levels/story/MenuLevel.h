/*
 * Declares the three layers of the level select: MenuLevel holds the Episode pages, an Episode
 * holds its LevelItem buttons, and a button reports a press upwards through a callback. RoundInfo
 * and SaveGameData are plain pointers handed down from the menu to pages and buttons.
 */
#pragma once
// The level select: a row of episode pages of 20 level buttons with page dots below.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "ui/MenuItem.h"

namespace engine {
class Button;
class Sprite;
class Text;
class Transform;
class UIImage;
}  // namespace engine

namespace Marrowick {

class EpisodesScroller;
class RoundInfo;
class SaveGameData;

class LevelItem : public engine::Behaviour {
public:
    RoundInfo* roundInfo = nullptr;
    engine::Ref<engine::GameObject> LockMask;
    engine::Ref<engine::Text> Level;
    // Set by the Episode that made the button; an empty one makes presses do nothing.
    std::function<void(int levelIndex)> ButtonPressedAction;
    // -1 until SetLevel, and UpdateTexture does nothing while it is negative.
    int levelIndex = -1;
    engine::Ref<engine::Button> button;
    SaveGameData* gameData = nullptr;
    engine::Ref<engine::UIImage> imgDraw;
    engine::Color activeColor = engine::Color::White();
    engine::Color inactiveColor{0.6f, 0.6f, 0.6f, 1};
    engine::Ref<engine::UIImage> topImg;
    engine::Ref<engine::GameObject> NextMark;  // on an open level with no drawing yet: the one to play

    void SetLevel(int index);
    void SetUnlock(bool unlocked);
    bool IsUnlocked() const { return unlocked_; }
    void UpdateTexture();
    void OnButtonPressed();
    void OnEnable() override;

private:
    void UpdateNextMark();
    // Kept apart from the button widget because OnButtonPressed and the next mark read it too.
    bool unlocked_ = false;
    bool hasDrawing_ = false;
};

class Episode : public engine::Behaviour {
public:
    // Level indices are computed from this, page * 20 + position, and MenuLevel divides by it to
    // get the page count.
    static constexpr int MAX_LEVEL = 20;

    engine::Ref<engine::Text> Title;
    engine::Ref<engine::UIImage> Banner;
    engine::Ref<engine::Transform> Content;
    std::string Item;  // template name of a level button
    RoundInfo* roundInfo = nullptr;
    SaveGameData* gameData = nullptr;
    bool isInitialized = false;
    int episodeIndex = -1;

    // Works once; set roundInfo and gameData first, as the buttons receive them here.
    void Initialize(int index);
    void SetBanner(std::shared_ptr<engine::Sprite> sprite);
    void SetRoundInfo(RoundInfo* info) { roundInfo = info; }
    void SetSaveGameData(SaveGameData* data) { gameData = data; }
    void OnLevelButtonPressed(int levelId);
    const std::vector<LevelItem*>& Items() const { return items_; }
    // A page outside the view keeps its place in the row but draws nothing.
    void SetOnScreen(bool onScreen);
    bool IsOnScreen() const { return onScreen_; }
    void OnEnable() override;

private:
    void UpdateTitle();
    // In table order; shorter than MAX_LEVEL when the table ends or the template fails.
    std::vector<LevelItem*> items_;
    // Starts true to match children that are still switched on, so the first SetOnScreen(false)
    // takes effect.
    bool onScreen_ = true;
    bool hasBanner_ = false;
};

class MenuLevel : public MenuItem {
public:
    RoundInfo* roundInfo = nullptr;
    engine::Ref<EpisodesScroller> epsSroller;
    SaveGameData* saveGameData = nullptr;
    std::string EpisodeTemplate;
    engine::Ref<engine::Transform> EpisodeParent;
    // By page index; missing entries leave a page without a banner.
    std::vector<std::shared_ptr<engine::Sprite>> episodeBanner;
    bool isInitialized = false;

    MenuType GetMenuType() override { return MenuType::MENU_LEVEL_SELECT; }
    void Initialize();
    const std::vector<Episode*>& Pages() const { return pages_; }
    void OnStartPlayingAnimShow() override;
    void OnBackPressed() override;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    // In row order, from the first episode on.
    std::vector<Episode*> pages_;
};

// True while cheat mode opens every level.
bool LevelSelectCheat();

}  // namespace Marrowick
