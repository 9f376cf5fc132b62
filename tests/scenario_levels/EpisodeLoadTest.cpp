// A level of a downloaded episode asked for offline: the loading menu says why and gives
// the player a way back to the main menu; no heart is spent and no attempt is counted. At
// boot, a player whose level lies in an episode the configuration does not name starts from
// the last level that can load.
#include "GameFixture.h"
#include "boot/AssetBundleMgr.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIGraphics.h"
#include "levels/story/MenuLevel.h"
#include "ui/Localization.h"
#include "ui/Popups.h"
#include "ui/Transition.h"

using namespace Marrowick;

namespace {

class EpisodeLoadTest : public scenario::GameTest {
protected:
    void BeforeBoot() override {
        // A returning player who has reached episode 4's first level.
        engine::Preferences::Instance().SetString("SAVE_GAME_DATA",
                                                  R"({"Hearts":5,"LevelsUnlocked":60,"CountDownTime":""})");
    }
    // Level 61 tapped on the level select, as a player does.
    void TapLevel61() {
        UIManager::Instance()->PushMenu(MenuType::MENU_LEVEL_SELECT, {}, true);
        ASSERT_TRUE(WaitMenu(MenuType::MENU_LEVEL_SELECT));
        auto* menu = dynamic_cast<MenuLevel*>(UIManager::Instance()->GetCurrentMenu());
        ASSERT_TRUE(menu && menu->Pages().size() >= 4);
        menu->Pages()[3]->OnLevelButtonPressed(60);
    }
    PopupNotification* ErrorPopup() { return dynamic_cast<PopupNotification*>(UIManager::Instance()->GetTopPopup()); }
    void Shot(const std::string& name) {
        const auto dir = std::filesystem::path(MW_BINARY_DIR) / "screenshots" / "levels";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(app->SaveScreenshot((dir / (name + ".png")).string())) << name;
    }
    bool WaitForErrorPopup() {
        return driver->WaitFor(30, [&] { return ErrorPopup() && !UIManager::Instance()->IsMenuInTransition(); });
    }
};

}  // namespace

TEST_F(EpisodeLoadTest, AnEpisodeTheConfigurationDoesNotNameIsExplainedAndLeftForTheMainMenu) {
    ASSERT_EQ(save->LevelsUnlock(), 60);
    EXPECT_EQ(round->CurrentLevel(), 59) << "the boot starts from the last level it can load";
    const int hearts = save->Hearts();
    TapLevel61();
    ASSERT_TRUE(WaitForErrorPopup()) << "screen " << MenuTypeName(Current());
    EXPECT_EQ(Current(), MenuType::MENU_LOADING);
    ASSERT_TRUE(ErrorPopup()->Description);
    EXPECT_EQ(ErrorPopup()->Description->text, Localization::GetTextWithID("UI_LEVEL_COMING_SOON"));
    EXPECT_EQ(AssetBundleMgr::Instance()->Progression(), 0) << "not episode 3's 100 % under the message";
    Shot("episode_not_out_yet");
    UIManager::Instance()->PopPopup(false, {});
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN, 10)) << "stuck on " << MenuTypeName(Current());
    driver->WaitFor(2, [] { return false; });
    EXPECT_EQ(Current(), MenuType::MENU_MAIN) << "no second attempt behind the player's back";
    EXPECT_EQ(UIManager::Instance()->GetTopPopup(), nullptr);
    EXPECT_EQ(save->Hearts(), hearts);
    EXPECT_EQ(Count("level_attempts_61"), 0);
    EXPECT_EQ(save->LevelsUnlock(), 60);

    // Play on the main menu asks for the same episode again: the same explanation, not level
    // 61's item drawn in the scene of the level still loaded.
    ASSERT_TRUE(driver->TapButton("Play"));
    ASSERT_TRUE(WaitForErrorPopup()) << "screen " << MenuTypeName(Current());
    EXPECT_EQ(Current(), MenuType::MENU_LOADING);
    UIManager::Instance()->PopPopup(false, {});
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN, 10)) << "stuck on " << MenuTypeName(Current());
    EXPECT_EQ(save->Hearts(), hearts);
    EXPECT_EQ(Count("level_attempts_61"), 0);
}

TEST_F(EpisodeLoadTest, AFailedDownloadOffersToTryAgainOrToGoBack) {
    // The configuration names episode 4, but nothing answers at its address.
    AssetBundleConfig config;
    config.assetsNames = {"episode4"};
    config.bundleInfos = {BundleInfo{"http://127.0.0.1:9/episode4.level", "http://127.0.0.1:9/episode4.scene", "", 1}};
    AssetBundleMgr::Instance()->Initialize(config);
    const int hearts = save->Hearts();
    TapLevel61();
    auto choice = [] { return dynamic_cast<PopupConfirmation*>(UIManager::Instance()->GetTopPopup()); };
    auto waitChoice = [&] {
        return driver->WaitFor(30, [&] { return choice() && !UIManager::Instance()->IsMenuInTransition(); });
    };
    ASSERT_TRUE(waitChoice()) << "screen " << MenuTypeName(Current());
    EXPECT_EQ(Current(), MenuType::MENU_LOADING);
    EXPECT_EQ(choice()->Description->text, Localization::GetTextWithID("UI_CANNOT_CONNECT_TO_SERVER"));
    Shot("episode_download_failed");
    app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);  // the back key tries again, as OK does
    driver->WaitFor(0.5, [] { return false; });
    ASSERT_TRUE(waitChoice()) << "tried again and failed again";
    choice()->OnCancelButtonPressed();
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN, 30)) << "stuck on " << MenuTypeName(Current());
    EXPECT_EQ(save->Hearts(), hearts);
    EXPECT_EQ(Count("level_attempts_61"), 0);
}

namespace {
// The packaged content without one episode scene.
class SceneRefused : public ContentSource {
public:
    SceneRefused(std::shared_ptr<ContentSource> inner, std::string scene)
        : inner_(std::move(inner)), scene_(std::move(scene)) {}
    void GetBundleTemplate(const std::string& name, TemplateCallback done) override {
        inner_->GetBundleTemplate(name, done);
    }
    void GetResultItem(const std::string& key, TemplateCallback done) override { inner_->GetResultItem(key, done); }
    bool IsColoringItem(const std::string& key) const override { return inner_->IsColoringItem(key); }
    void GetDrawingData(const std::string& key, TextCallback done) override { inner_->GetDrawingData(key, done); }
    bool HasScene(const std::string& name) const override { return name != scene_ && inner_->HasScene(name); }

private:
    std::shared_ptr<ContentSource> inner_;
    std::string scene_;
};

using EntranceWithoutSceneTest = scenario::LastLevelOfEpisodeOneTest;
}  // namespace

TEST_F(EntranceWithoutSceneTest, NextAfterAnEpisodesLastLevelOpensTheNextLevelWhenItsEntranceSceneIsMissing) {
    const std::shared_ptr<ContentSource> content = ContentSource::SetCurrent(nullptr);
    ContentSource::SetCurrent(std::make_shared<SceneRefused>(content, "episode2"));
    PlayLevelsOptions play;
    play.first = play.last = 20;
    std::ostringstream out;
    ASSERT_EQ(PlayLevels(*app, play, out), 0) << out.str();
    ASSERT_EQ(Current(), MenuType::MENU_RESULT);
    ASSERT_TRUE(driver->TapButton("Next"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_INGAME, 30)) << "stuck on " << MenuTypeName(Current());
    EXPECT_EQ(round->CurrentLevel(), 20);
    EXPECT_TRUE(LevelSpawner::Instance()->HasLevel(21));
    ASSERT_NE(Transition::Instance(), nullptr);
    ASSERT_TRUE(Transition::Instance()->Screen);
    EXPECT_EQ(Transition::Instance()->Screen->color.a, 0.0f) << "the fade has cleared";
    // The next attempt asks for the scene again (the content has it now).
    ContentSource::SetCurrent(content);
    LevelSpawner::Instance()->PreloadScene();
    EXPECT_EQ(LevelSpawner::Instance()->currentScene, "episode2");
}
