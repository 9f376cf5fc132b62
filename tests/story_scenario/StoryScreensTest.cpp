// The story's screens as a player meets them, headless on the whole shell: the level select
// pages snap and open the replay of a won level or the hearts popup, a colour milestone opens
// the unlock popup and then the hearts milestone, each entrance cinematic plays in its episode
// scene. Screenshots go to build/screenshots/story/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "boot/GameRuntime.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/Camera.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "harness/Game.h"
#include "levels/story/CinematicController.h"
#include "levels/story/EpisodesScroller.h"
#include "levels/story/MenuLevel.h"
#include "levels/story/PopupReplay.h"
#include "levels/story/SOHolder.h"
#include "levels/story/StoryHooks.h"
#include "ui/PopupUnlocked.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"
#include "sdk/services/os/NativeOS.h"
#include "ui/MenuItem.h"
#include "ui/UIManager.h"

namespace fs = std::filesystem;
using namespace Marrowick;

namespace {

// Episode 1's items (the level flow's table), then the story's rows.
std::vector<LevelInfoParams> HundredLevels() {
    std::vector<LevelInfoParams> rows;
    for (const char* item : {"apple",    "house",  "ladder",  "umbrella", "key",     "light bulb",  "book",
                             "cup",      "fish",   "tree",    "sun",      "star",    "alarm clock", "envelope",
                             "scissors", "hammer", "bicycle", "rainbow",  "balloon", "moon"})
        rows.push_back({item, "Level", "", "a"});
    std::ifstream in(fs::path(MW_CONTENT_DIR) / "levels" / "LevelsInfo_21_100.json");
    for (const auto& r : nlohmann::json::parse(in))
        rows.push_back({r["ItemName"], r["Prefab"], r["Cinematic"], r["Prefix"]});
    return rows;
}

class StoryScreens : public ::testing::Test {
protected:
    void SetUp() override {
        root = harness::SourceRoot();
        GameSettings::ResetToDefaults();
        GameSettings::Levels = HundredLevels();
        StoryHooks::Get() = {};
        StoryHooks::Get().startLevel = [this](int level) { started.push_back(level); };
        Quillfen::SDK::NativeOS::Set(std::make_unique<Quillfen::SDK::FakeNativeOS>());
        // A returning player: the first launch shows the intro story instead of the main menu.
        ASSERT_NO_FATAL_FAILURE(harness::StartGame(app));
        shots = harness::ShotsDir("story");
        save = app->engine().assets().Get<SaveGameData>("SaveGameData");
        round = app->engine().assets().Get<RoundInfo>("RoundInfo");
        shop = app->engine().assets().Get<ShopData>("ShopData");
    }
    void TearDown() override {
        app.reset();
        Quillfen::SDK::NativeOS::Set(nullptr);
        StoryHooks::Get() = {};
        GameSettings::ResetToDefaults();
    }

    UIManager* UI() { return UIManager::Instance(); }
    void Frames(int n) { harness::Frames(*app, n); }
    void Until(const std::function<bool()>& done) {
        if (!harness::UntilSettled(*app, done)) FAIL() << "the screens did not settle";
    }
    MenuType Top() { return harness::Top(); }
    void WaitFor(MenuType t) {
        Until([&] { return Top() == t; });
        ASSERT_EQ(Top(), t);
    }
    engine::Rect RectOf(engine::Transform* t) {
        auto* rect = dynamic_cast<engine::RectTransform*>(t);
        return rect ? rect->WorldRect() : engine::Rect{};
    }
    void TapAt(engine::Vector2 p) { harness::TapAt(*app, p, 4); }
    void Tap(engine::Transform* t) {
        ASSERT_NE(t, nullptr);
        const engine::Rect r = RectOf(t);
        TapAt({r.x + r.width / 2, r.y + r.height / 2});
    }
    void Drag(float fromX, float toX, float y) {
        std::vector<engine::Vector2> points;
        for (int i = 0; i <= 12; ++i) points.push_back({fromX + (toX - fromX) * i / 12.0f, y});
        app->script().Stroke(app->engine().time().time + 0.02, points, 1.0 / 60);
        Frames(30);
    }
    void Shot(const std::string& name) { EXPECT_TRUE(harness::Shot(*app, shots, name)) << name; }
    MenuLevel* LevelSelect() { return dynamic_cast<MenuLevel*>(UI()->GetCurrentMenu()); }
    LevelItem* Button(int level) {
        MenuLevel* menu = LevelSelect();
        if (!menu || menu->Pages().size() <= static_cast<size_t>(level / 20)) return nullptr;
        return menu->Pages()[static_cast<size_t>(level / 20)]->Items()[static_cast<size_t>(level % 20)];
    }
    // A won level as the game keeps it: the picture under the level table's item name (the
    // drawing store's "<item name>.img") and the strokes under the item key ("<item key>.points").
    // pictureName: another name for the picture file (an older form).
    void StoreDrawing(const std::string& itemName, const std::string& pictureName = "") {
        engine::Bitmap img(64, 64, engine::TextureFormat::RGBA32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                img.SetPixel(x, y,
                             (x - 32) * (x - 32) + (y - 32) * (y - 32) < 500 ? engine::Color32{230, 80, 60, 255}
                                                                             : engine::Color32{255, 255, 255, 255});
        const fs::path dir = engine::Paths::PersistentDataPath();
        ASSERT_TRUE(engine::SavePNG(img, (dir / ((pictureName.empty() ? itemName : pictureName) + ".img")).string()));
        std::ofstream(dir / (RoundInfo::ItemKey(itemName) + ".points"))
            << R"({"style":1,"data":[{"points":[{"x":-1,"y":-1},{"x":1,"y":1}],"colorIndex":0}]})";
    }
    // Taps a button of the level select that is on screen (fails otherwise).
    void TapVisible(LevelItem* item) {
        ASSERT_NE(item, nullptr);
        const engine::Rect r = RectOf(item->transform());
        const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        ASSERT_TRUE(at.x > 0 && at.x < 540 && at.y > 0 && at.y < 960)
            << "level " << item->levelIndex + 1 << " is off screen";
        TapAt(at);
    }
    bool ShowsPicture(LevelItem* item) {
        return item && item->imgDraw && item->imgDraw->gameObject()->activeInHierarchy() && item->imgDraw->sprite;
    }

    fs::path root, shots;
    engine::ScopedDataRoots roots;
    std::unique_ptr<engine::Application> app;
    SaveGameData* save = nullptr;
    RoundInfo* round = nullptr;
    ShopData* shop = nullptr;
    std::vector<int> started;
};

TEST_F(StoryScreens, LevelSelectSnapsPagesAndOpensReplayOrHearts) {
    ASSERT_NE(UI(), nullptr);
    WaitFor(MenuType::MENU_MAIN);
    save->LocalData().LevelsUnlocked = 24;
    StoreDrawing("ladder");
    StoreDrawing("light bulb");                  // level 6
    StoreDrawing("alarm clock", "alarm_clock");  // level 13, its picture under the older name
    round->SetLevel(24);
    UI()->PushMenu(MenuType::MENU_LEVEL_SELECT);
    WaitFor(MenuType::MENU_LEVEL_SELECT);
    MenuLevel* menu = LevelSelect();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Pages().size(), 5u);
    ASSERT_NE(menu->epsSroller, nullptr);
    EXPECT_EQ(menu->epsSroller->maxItems, 5);
    EXPECT_EQ(menu->epsSroller->ActiveDot(), 1) << "the page of the current level";
    EXPECT_TRUE(Button(24)->IsUnlocked());
    EXPECT_FALSE(Button(25)->IsUnlocked());
    Shot("level_select_episode2");

    // One page per gesture, however far.
    Drag(500, 20, 500);
    Frames(40);
    EXPECT_EQ(menu->epsSroller->itemIndex, 2);
    EXPECT_NEAR(menu->epsSroller->Position(), 0.5f, 1e-3);
    Drag(40, 520, 500);
    Frames(40);
    Drag(40, 520, 500);
    Frames(40);
    EXPECT_EQ(menu->epsSroller->itemIndex, 0);
    Shot("level_select_episode1");

    // Won levels show their pictures, two-word items and older picture names alike.
    EXPECT_TRUE(ShowsPicture(Button(2)));
    EXPECT_TRUE(ShowsPicture(Button(5))) << "light bulb";
    EXPECT_TRUE(ShowsPicture(Button(12))) << "alarm clock";
    EXPECT_TRUE(fs::exists(engine::Paths::PersistentDataPath() / "alarm clock.img"))
        << "moved to the name it is written under";
    EXPECT_FALSE(ShowsPicture(Button(3)));

    // A won level opens its replay, even with no hearts.
    save->LocalData().Hearts = 0;
    for (int level : {5, 12}) {
        TapVisible(Button(level));
        WaitFor(MenuType::POPUP_REPLAY);
        auto* replay = dynamic_cast<PopupReplay*>(UI()->GetTopPopup());
        ASSERT_NE(replay, nullptr);
        EXPECT_TRUE(replay->pointsInfo.has_value()) << level + 1;
        EXPECT_TRUE(round->ShareImage) << "the replay's share picture, level " << level + 1;
        UI()->PopPopup(false);
        WaitFor(MenuType::MENU_LEVEL_SELECT);
    }
    EXPECT_TRUE(started.empty()) << "a won level started for a heart";
    TapVisible(Button(2));
    WaitFor(MenuType::POPUP_REPLAY);
    auto* replay = dynamic_cast<PopupReplay*>(UI()->GetTopPopup());
    ASSERT_NE(replay, nullptr);
    EXPECT_TRUE(replay->pointsInfo.has_value());
    const int reads = replay->strokeFileReads;
    Shot("replay_popup");
    UI()->PopPopup(false);
    WaitFor(MenuType::MENU_LEVEL_SELECT);
    TapVisible(Button(2));
    WaitFor(MenuType::POPUP_REPLAY);
    EXPECT_EQ(replay->strokeFileReads, reads) << "the same item's strokes are read once";
    UI()->PopPopup(false);
    WaitFor(MenuType::MENU_LEVEL_SELECT);

    // The next level with no hearts: the hearts popup; with hearts: the level starts.
    TapVisible(Button(3));
    WaitFor(MenuType::POPUP_HEARTS);
    Shot("hearts_popup");
    UI()->PopPopup(false);
    WaitFor(MenuType::MENU_LEVEL_SELECT);
    EXPECT_TRUE(started.empty());
    save->LocalData().Hearts = 3;
    TapVisible(Button(3));
    EXPECT_EQ(started, std::vector<int>{3});
    // A locked level on its page, on screen: the tap does nothing.
    Drag(500, 20, 500);
    Frames(40);
    ASSERT_EQ(menu->epsSroller->itemIndex, 1);
    TapVisible(Button(25));
    EXPECT_EQ(started, std::vector<int>{3});
    EXPECT_EQ(Top(), MenuType::MENU_LEVEL_SELECT);
}

TEST_F(StoryScreens, ColourAndHeartMilestoneAreAnnouncedOneAfterTheOther) {
    WaitFor(MenuType::MENU_MAIN);
    const int hearts = save->Hearts();
    save->LevelsUnlock(GameSettings::FinishTutorialLevel);
    WaitFor(MenuType::POPUP_UNLOCKED);
    auto* popup = dynamic_cast<PopupUnlocked*>(UI()->GetTopPopup());
    ASSERT_NE(popup, nullptr);
    if (popup->Shown().type == RewardType::COLOR) {  // the catalogue has a colour for this step
        Shot("unlock_popup_colour");
        popup->OnCollect();
        popup->OnBackPressed();  // a second collect of the same showing pays nothing
        Frames(10);
        WaitFor(MenuType::POPUP_UNLOCKED);
        popup = dynamic_cast<PopupUnlocked*>(UI()->GetTopPopup());
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Shown().type, RewardType::HEARTS);
    Shot("unlock_popup_hearts");
    popup->OnCollect();
    popup->OnBackPressed();
    WaitFor(MenuType::MENU_MAIN);
    EXPECT_EQ(save->Hearts(), hearts + GameSettings::TutorialRewarded) << "paid once";
    EXPECT_TRUE(shop->announcements.empty());
}

TEST_F(StoryScreens, EntranceCinematicsPlayInTheirEpisodeScenes) {
    WaitFor(MenuType::MENU_MAIN);
    SOHolder* holder = SOHolder::Instance();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->CinematicEvent, nullptr);
    // What each entrance played, seen halfway through: the scene of the controller that took the
    // trigger, its animation state, and whether its camera has the view instead of the main one.
    std::vector<std::string> played;
    for (int episode = 2; episode <= 5; ++episode) {
        const std::string name = "episode" + std::to_string(episode);
        engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive);
        Frames(2);
        CinematicController* controller = CinematicController::Instance();
        ASSERT_NE(controller, nullptr) << name;
        UI()->PushMenu(MenuType::MENU_CINEMATIC, {}, true);  // the screen under it goes, as after a win
        WaitFor(MenuType::MENU_CINEMATIC);
        holder->CinematicEvent->Raise("entrance");
        for (int i = 0; i < 150; ++i) app->Frame();  // 2.5 s of 60 Hz frames
        engine::Scene* scene = controller->gameObject()->scene();
        const bool cinematicView = controller->cinematicCamera && controller->cinematicCamera->activeInHierarchy() &&
                                   controller->saveMainCamera && !controller->saveMainCamera->activeInHierarchy();
        played.push_back((scene ? scene->name() : "?") + ":" +
                         (controller->animator ? controller->animator->GetCurrentStateName() : "?") +
                         (cinematicView ? "" : " (not on screen)"));
        Shot("entrance_" + name);
        // The view goes back to the main camera while the scene's controller is still there.
        holder->SwitchCamera->Raise();
        engine::SceneManager::UnloadSceneAsync(name);
        Frames(3);
        UI()->PushMenu(MenuType::MENU_MAIN, {}, true);
        // A watched story may reach a colour's goal: its announcement is collected.
        Until([&] {
            if (auto* popup = dynamic_cast<PopupUnlocked*>(UI()->GetTopPopup())) popup->OnCollect();
            return Top() == MenuType::MENU_MAIN && !holder->AnnouncementWaiting();
        });
        ASSERT_EQ(Top(), MenuType::MENU_MAIN);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"episode2:entrance", "episode3:entrance", "episode4:entrance",
                                                "episode5:entrance"}));
}

}  // namespace
