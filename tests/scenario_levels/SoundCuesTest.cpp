// The sounds a player hears through a real level: every clip loads, each moment has its own cue.
#include <algorithm>

#include "GameFixture.h"
#include "ui/SoundSystem.h"

using namespace Marrowick;

namespace {

// Keeps a log of sounds in the order they play. Tests clear it between moments, so a count covers
// only what played since the last clear.
class SoundCuesTest : public scenario::GameTest {
protected:
    void SetUp() override {
        // Set before the base SetUp so that sounds played while the game starts are logged too;
        // the first test's opening check for BGM_01 reads the log before any clear.
        SoundSystem::SetPlayObserver([this](SoundType type, SoundIDs id) { heard.emplace_back(type, id); });
        scenario::GameTest::SetUp();
    }
    void TearDown() override {
        // The observer holds this fixture, so it stays until the base teardown is over and is then
        // removed, before the log it writes to is destroyed.
        scenario::GameTest::TearDown();
        SoundSystem::SetPlayObserver(nullptr);
    }
    int Heard(SoundIDs id) const {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(), [&](auto& h) { return h.second == id; }));
    }
    // Searches from the newest entry back and skips effects. EMPTY means no music cue since the
    // last clear, not silence: a tune begun earlier may still be playing.
    SoundIDs LastMusic() const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it)
            if (it->first == SoundType::MUSIC) return it->second;
        return SoundIDs::EMPTY;
    }
    std::vector<std::pair<SoundType, SoundIDs>> heard;
};

class SoundCuesAtEpisodeEndTest : public SoundCuesTest {
protected:
    // The save has to be stored before the game boots. With 19 levels unlocked the next one played
    // is level 20; winning it makes CurrentLevel() 20, which counts from zero and so means level
    // 21.
    void BeforeBoot() override {
        engine::Preferences::Instance().SetString("SAVE_GAME_DATA",
                                                  R"({"Hearts":5,"LevelsUnlocked":19,"CountDownTime":""})");
    }
};

}  // namespace

TEST_F(SoundCuesTest, EveryClipLoadsAndALevelWonHasItsGuessCountdownAndWinSounds) {
    SoundSystem* sound = SoundSystem::Instance();
    ASSERT_NE(sound, nullptr);
    // Clips are indexed by the SoundIDs value, so the last id, BGM_05, fixes the size. An id added
    // after it needs this line changed.
    ASSERT_EQ(sound->clips.size(), static_cast<size_t>(SoundIDs::BGM_05) + 1);
    for (size_t i = 0; i < sound->clips.size(); ++i) EXPECT_TRUE(sound->clips[i]) << "clip " << i << " did not load";
    EXPECT_EQ(LastMusic(), SoundIDs::BGM_01);

    // A popup has its own opening sound.
    heard.clear();
    UIManager::Instance()->PushPopUp(MenuType::POPUP_SETTINGS);
    ASSERT_TRUE(driver->WaitFor(5, [] { return !UIManager::Instance()->IsBusy(); }));
    EXPECT_EQ(Heard(SoundIDs::SFX_POPUP_OPEN), 1);
    UIManager::Instance()->PopPopup(false, {});
    ASSERT_TRUE(driver->WaitFor(5, [] { return !UIManager::Instance()->IsBusy(); }));

    heard.clear();
    PlayToDrawingScreen();
    EXPECT_EQ(Heard(SoundIDs::BGM_01), 0) << "episode 1's tune goes on without a restart";
    const double end = driver->Draw(scenario::PreparedDrawing("apple"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_RESULT, end - driver->Now() + 30));
    EXPECT_GE(Heard(SoundIDs::SFX_RIGHT), 1);
    // One tick per number shown (a touch during the count shows the first number again).
    EXPECT_GE(Heard(SoundIDs::SFX_COUNTDOWN), GameSettings::ExtraSeconds + 1);
    EXPECT_EQ(Heard(SoundIDs::SFX_WIN), 1);
    EXPECT_EQ(LastMusic(), SoundIDs::EMPTY) << "no tune started over during the level";
    ASSERT_TRUE(sound->MusicPlayer);
    EXPECT_TRUE(sound->MusicPlayer->IsPlaying());
    // The log shows only that no tune was started; the player's clip proves that the one still
    // running is BGM_01.
    EXPECT_EQ(sound->MusicPlayer->Clip(), sound->clips[static_cast<size_t>(SoundIDs::BGM_01)]);
}

TEST_F(SoundCuesAtEpisodeEndTest, TheNextEpisodesFirstLevelPlaysItsOwnTuneAndTheMainMenuTheFirst) {
    PlayToDrawingScreen(false);
    EXPECT_EQ(LastMusic(), SoundIDs::BGM_01);
    const double end = driver->Draw(scenario::PreparedDrawing("moon"));
    // Announcements are collected on every poll, because a reward popup over the result screen
    // would be in the way of the Home button.
    ASSERT_TRUE(driver->WaitFor(end - driver->Now() + 40, [&] {
        driver->CollectAnnouncement();
        return Current() == MenuType::MENU_RESULT && driver->Settled();
    })) << "no result screen";
    ASSERT_TRUE(driver->TapButton("Row/Home"));
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN, 20));
    PlayToDrawingScreen(false);
    ASSERT_EQ(round->CurrentLevel(), 20);
    EXPECT_EQ(LastMusic(), SoundIDs::BGM_02);
    // Five tunes repeat: episode 7 is 5 + 2, so it shares episode 2's.
    EXPECT_EQ(EpisodeMusic(7), SoundIDs::BGM_02) << "later episodes reuse the tunes in turn";
    // Back to the level select, then to the main menu: its tune again.
    app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);
    ASSERT_TRUE(WaitMenu(MenuType::MENU_LEVEL_SELECT));
    // The log is not cleared in this test, so BGM_02 here means that no other tune has started
    // since the level.
    EXPECT_EQ(LastMusic(), SoundIDs::BGM_02) << "the level select keeps the tune";
    app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
    EXPECT_EQ(LastMusic(), SoundIDs::BGM_01);
}
