// Rewarded videos through the real game, headless on the virtual clock, with the mediation
// stand-in scripted per test: the hearts popup's video (heart saved at once), the hint's
// video (the level won once), a video closed early, one that breaks while playing, one that
// expires while waiting, one whose close never comes, and a hint video that ends after the
// player has left the level. Each checks the tracked events and the impression records.
//
// With MARROWICK_SHOTS=<folder> the heart test writes the hearts popup offering the video and
// the video mid-play and at its close there.
#include <cstdlib>
#include <filesystem>

#include "scenario_levels/GameFixture.h"
#include "ads/MopubMediation.h"
#include "ads/QuillfenTenjin.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "levels/InGameMenus.h"
#include "levels/story/Dialog.h"
#include "sdk/services/ads/AdMediation.h"
#include "sdk/services/ads/SecondAdNetwork.h"
#include "sdk/services/attribution/Attribution.h"
#include "services/Records.h"

using namespace Marrowick;
using Quillfen::SDK::AdScript;
using Quillfen::SDK::LocalAdMediation;
using Quillfen::SDK::ScriptedLoad;
using Quillfen::SDK::ScriptedShow;

namespace {

// Runs the whole game over a scripted ad mediation. A derived fixture overrides Script() to choose
// how its loads and shows go; the tests then act through taps and keys and read the save, the
// tracked events and the impression records.
class VideoScenario : public scenario::GameTest {
protected:
    // Called from SetUp and not from a constructor, so the override of the derived fixture is the
    // one that runs.
    virtual AdScript Script() { return Quick({}); }
    // Shorter videos and loads than a player's, to keep the tests short.
    static AdScript Quick(AdScript s) {
        s.defaultShow.playSeconds = 2.5;
        s.defaultLoad.delay = 0.5;
        // Shows listed in a script carry their own length, so the default alone would not shorten
        // them. Listed loads keep their own delay.
        for (auto& show : s.shows) show.playSeconds = 2.5;
        return s;
    }

    void SetUp() override {
        auto sdk = std::make_unique<LocalAdMediation>(Script());
        standIn = sdk.get();
        Quillfen::SDK::AdMediation::Set(std::move(sdk));
        MopubMediation::SetImpressionObserver(
            [this](const Quillfen::SDK::TrackingImpressionEvent& e) { impressions.push_back(e); });
        // The base brings up the game, so it comes last: the script and the impression observer
        // are in place before the game first uses the ads.
        scenario::GameTest::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the game goes first, while the mediation it uses still exists.
        scenario::GameTest::TearDown();
        MopubMediation::SetImpressionObserver(nullptr);
        Quillfen::SDK::AdMediation::Set(nullptr);
    }

    MopubMediation* Ads() const { return MopubMediation::Instance(); }
    bool WaitReady(double seconds = 30) {
        return driver->WaitFor(seconds, [&] { return Ads() && Ads()->IsRewardedVideoReady(); });
    }
    // MENU_DEFAULT stands for no popup here, so the tests wait for that value to see a popup
    // close.
    MenuType TopPopup() {
        MenuItem* p = UIManager::Instance()->GetTopPopup();
        return p ? p->GetMenuType() : MenuType::MENU_DEFAULT;
    }
    // Null when the root or the path does not exist, when the object has no RectTransform, or when
    // it or a parent is inactive. Tests can therefore use it to wait for something to appear.
    engine::RectTransform* Find(const char* root, const char* path) {
        engine::GameObject* go = engine::GameObject::Find(root);
        engine::Transform* t = go ? go->transform()->Find(path) : nullptr;
        auto* rt = t ? dynamic_cast<engine::RectTransform*>(t) : nullptr;
        return rt && rt->gameObject()->activeInHierarchy() ? rt : nullptr;
    }
    bool TapObject(const char* root, const char* path) {
        engine::RectTransform* rt = Find(root, path);
        if (!rt) return false;
        const engine::Rect r = rt->WorldRect();
        // The middle of the object's world rectangle: from x = 100 with a width of 40 the tap
        // lands at x = 120.
        driver->Tap({r.x + r.width / 2, r.y + r.height / 2});
        return true;
    }
    // Looked up afresh at every call, so a wait stays valid when the popup closes or changes; it
    // is null while the top popup has no video button.
    engine::Button* PopupVideoButton() {
        MenuItem* p = UIManager::Instance()->GetTopPopup();
        engine::Transform* t = p ? p->transform()->Find("Panel/Video") : nullptr;
        return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    }
    // A failed ASSERT only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well. The same goes for the other helpers that assert.
    void OpenHeartsPopup() {
        ASSERT_TRUE(driver->TapButton("Header/Hearts")) << "no heart button in the header";
        ASSERT_TRUE(driver->WaitFor(10, [&] {
            MenuItem* top = UIManager::Instance()->GetTopPopup();
            // The type is checked first: it is MENU_DEFAULT without a popup, so `top` is not
            // touched while null. Waiting for the transition and the animation to end keeps the
            // following tap from coming too early.
            return TopPopup() == MenuType::POPUP_HEARTS && !UIManager::Instance()->IsMenuInTransition() &&
                   !top->IsInAnimation();
        }));
    }
    bool VideoOnScreen() const {
        // Both must hold: the mediation says that a video is playing, and its screen object exists
        // in the scene.
        return standIn->IsVideoOnScreen() && engine::GameObject::Find(LocalAdMediation::SCREEN_NAME);
    }
    bool WaitVideo(bool onScreen, double seconds = 10) {
        return driver->WaitFor(seconds, [&] { return VideoOnScreen() == onScreen; });
    }
    // The player watches to the end and taps the close button when it appears.
    void WatchAndClose() {
        ASSERT_TRUE(driver->WaitFor(20, [&] { return Find(LocalAdMediation::SCREEN_NAME, "Close") != nullptr; }))
            << "no close button";
        ASSERT_TRUE(TapObject(LocalAdMediation::SCREEN_NAME, "Close"));
        ASSERT_TRUE(WaitVideo(false, 2));
    }
    void Shot(const char* name) {
        if (const char* dir = std::getenv("MARROWICK_SHOTS")) {
            std::filesystem::create_directories(dir);
            app->SaveScreenshot((std::filesystem::path(dir) / name).string());
        }
    }
    void Settle(double seconds) {
        // The condition is never met, so the wait runs its full time and the game keeps running
        // meanwhile. The result is ignored on purpose.
        driver->WaitFor(seconds, [] { return false; });
    }
    // The game paused under the video and back afterwards.
    // A short line in the middle of the board: something to accept, not the item.
    void DrawAStroke() {
        // Stroke gives back the time at which the scripted stroke ends. The wait runs to 0.3 s
        // past it, so the game has seen the finger lift before the test goes on.
        const double end = app->script().Stroke(driver->Now() + 0.05, {{230, 480}, {250, 482}, {270, 484}}, 1.0 / 60);
        driver->WaitFor(end - driver->Now() + 0.3, [] { return false; });
    }
    bool GamePaused() const {
        engine::AudioSystem* audio = engine::ActiveAudioSystem();
        // Checks the app's pause and the sound together; without an audio system only the pause
        // counts.
        return Ads()->isAppPaused && (!audio || audio->IsPausedAll());
    }

    // Owned by AdMediation and valid until TearDown replaces it.
    LocalAdMediation* standIn = nullptr;
    std::vector<Quillfen::SDK::TrackingImpressionEvent> impressions;
};

}  // namespace

TEST_F(VideoScenario, AVideoFromTheHeartsPopupEarnsAHeartSavedAtOnce) {
    // Taken before anything happens, so the checks compare against the save's own starting number.
    const int hearts = save->Hearts();
    ASSERT_NO_FATAL_FAILURE(OpenHeartsPopup());
    engine::Button* video = PopupVideoButton();
    ASSERT_TRUE(video);
    ASSERT_TRUE(WaitReady());
    Settle(0.2);
    EXPECT_TRUE(video->interactable) << "offered once a video is ready";
    Shot("hearts_popup_video.png");
    ASSERT_TRUE(driver->TapPopupButton(MenuType::POPUP_HEARTS, "Panel/Video"));
    ASSERT_TRUE(WaitVideo(true, 1));
    EXPECT_TRUE(GamePaused()) << "the game and its sound hold still under the video";
    EXPECT_FALSE(video->interactable);
    // The video lasts 2.5 s, so 1.2 s more is about the middle, well before it can be closed.
    Settle(1.2);
    Shot("video_mid_play.png");
    app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);  // the back key does nothing yet
    Settle(0.2);
    // The key was set 0.02 s ahead and 0.2 s have passed, so it has been handled: the video
    // ignored it, and the popup beneath must not have received it either.
    EXPECT_TRUE(VideoOnScreen());
    EXPECT_EQ(TopPopup(), MenuType::POPUP_HEARTS) << "the back key went to the game";
    ASSERT_TRUE(driver->WaitFor(10, [&] { return Find(LocalAdMediation::SCREEN_NAME, "Close") != nullptr; }));
    Shot("video_at_close.png");
    ASSERT_NO_FATAL_FAILURE(WatchAndClose());
    // The reward came before the close, so the heart must not wait for the 3 s grace; a limit of 2
    // s would catch that.
    ASSERT_TRUE(driver->WaitFor(2, [&] { return save->Hearts() == hearts + 1; })) << "no heart";
    EXPECT_FALSE(GamePaused());
    EXPECT_EQ(Count("heart_rewarded"), 1);
    EXPECT_EQ(Count("video_reward_received"), 1);
    // Counts the event together with its value, so the close must have been tracked for this very
    // ad unit.
    EXPECT_EQ(Count("closed_rewarded_video:rv-standin-0001"), 1);
    EXPECT_EQ(Count("impression_rewarded_video"), 1);
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_DOUBLE_EQ(impressions[0].revenue, 0.0125);
    EXPECT_EQ(impressions[0].adUnitId, "rv-standin-0001");
    EXPECT_EQ(impressions[0].country, "de");
    EXPECT_EQ(TopPopup(), MenuType::POPUP_HEARTS) << "the popup stays";
    // and still answers: its OK closes it.
    Settle(0.5);
    ASSERT_TRUE(driver->TapPopupButton(MenuType::POPUP_HEARTS, "Panel/OK"));
    EXPECT_TRUE(driver->WaitFor(5, [&] { return TopPopup() == MenuType::MENU_DEFAULT; }))
        << "the popup stopped answering";
    // Killed right away: the heart is in the save.
    Restart();
    EXPECT_EQ(save->Hearts(), hearts + 1);
}

TEST_F(VideoScenario, TheHintVideoWinsTheLevelOnce) {
    ASSERT_NO_FATAL_FAILURE(PlayToDrawingScreen());
    ASSERT_TRUE(WaitReady());
    auto* draw = dynamic_cast<MenuDraw*>(UIManager::Instance()->GetCurrentMenu());
    ASSERT_TRUE(draw && draw->HintButton);
    Settle(0.3);
    // A video is ready by now, so the button is off only because the board is empty.
    EXPECT_FALSE(draw->HintButton->interactable) << "nothing drawn yet: nothing to accept";
    DrawAStroke();
    ASSERT_TRUE(driver->WaitFor(2, [&] { return draw->HintButton->interactable; })) << "the hint is offered";
    ASSERT_TRUE(driver->TapButton("BottomBar/Hint"));
    EXPECT_EQ(Count("press_hint_button"), 1);
    ASSERT_TRUE(WaitVideo(true, 1));
    ASSERT_NO_FATAL_FAILURE(WatchAndClose());
    ASSERT_TRUE(WaitMenu(MenuType::MENU_RESULT, 30)) << "the hint did not win";
    // Time for a second win to show up, should the reward be answered twice; the counts below must
    // still be one.
    Settle(3);
    EXPECT_EQ(Count("skip_rewarded"), 1);
    EXPECT_EQ(Count("completed_level_"), 1) << "won once";
    // One level won unlocks one level; a win counted twice would show here too.
    EXPECT_EQ(save->LevelsUnlock(), 1);
    EXPECT_EQ(Count("impression_rewarded_video"), 1);
    EXPECT_EQ(impressions.size(), 1u);
}

namespace {
// Closes after 2 s, before the 2.5 s that Quick gives each listed show, so the video ends without
// its reward. Only the first show is scripted; later ones follow the defaults.
class ClosedEarly : public VideoScenario {
    AdScript Script() override {
        AdScript s;
        ScriptedShow early;
        early.closeAfter = 2;
        s.shows = {early};
        return Quick(s);
    }
};
}  // namespace

TEST_F(ClosedEarly, AVideoClosedEarlyGivesNothingAndTheNextOneLoads) {
    const int hearts = save->Hearts();
    ASSERT_NO_FATAL_FAILURE(OpenHeartsPopup());
    ASSERT_TRUE(WaitReady());
    ASSERT_TRUE(driver->TapPopupButton(MenuType::POPUP_HEARTS, "Panel/Video"));
    ASSERT_TRUE(WaitVideo(true, 1));
    ASSERT_TRUE(WaitVideo(false, 3));
    EXPECT_FALSE(GamePaused());
    // No reward came before the close, so the mediation waits out its grace of 3 s in case one is
    // late; 5 s leaves room for that.
    ASSERT_TRUE(driver->WaitFor(5, [&] { return !Ads()->IsShowInProgress(); })) << "judged within the grace";
    EXPECT_EQ(save->Hearts(), hearts);
    EXPECT_EQ(Count("closed_rewarded_video"), 1);
    EXPECT_EQ(Count("video_reward_received"), 0);
    EXPECT_EQ(Count("heart_rewarded"), 0);
    // The impression belongs to the video being shown, not to its being watched, so it is tracked
    // without a reward.
    EXPECT_EQ(Count("impression_rewarded_video"), 1);
    EXPECT_EQ(impressions.size(), 1u);
    ASSERT_TRUE(WaitReady(5)) << "a new video after the show";
    // The popup has stayed open all the while, so its button must pick up the new video by itself.
    EXPECT_TRUE(driver->WaitFor(1, [&] { return PopupVideoButton() && PopupVideoButton()->interactable; }));
}

namespace {
// Fails at 1.5 s of 2.5 s, while the video is on screen. The impression carries no revenue, which
// covers the missing value on its way through the real game.
class BreaksWhilePlaying : public VideoScenario {
    AdScript Script() override {
        AdScript s;
        ScriptedShow broken;
        broken.failAfter = 1.5;
        broken.revenue.reset();  // an impression without revenue
        s.shows = {broken};
        return Quick(s);
    }
};
}  // namespace

TEST_F(BreaksWhilePlaying, AVideoThatFailsToPlayGivesNothingAndTheGameGoesOn) {
    const int hearts = save->Hearts();
    ASSERT_NO_FATAL_FAILURE(OpenHeartsPopup());
    ASSERT_TRUE(WaitReady());
    ASSERT_TRUE(driver->TapPopupButton(MenuType::POPUP_HEARTS, "Panel/Video"));
    ASSERT_TRUE(WaitVideo(true, 1));
    ASSERT_TRUE(WaitVideo(false, 3));
    // The limit of 1 s is shorter than the 3 s grace, so a failure that was judged like a close
    // would not pass.
    ASSERT_TRUE(driver->WaitFor(1, [&] { return !Ads()->IsShowInProgress(); })) << "a failure ends the show at once";
    EXPECT_FALSE(GamePaused());
    EXPECT_EQ(save->Hearts(), hearts);
    EXPECT_EQ(Count("heart_rewarded"), 0);
    // A play failure ends the show without a close, so no closed event is tracked although the
    // video has left the screen.
    EXPECT_EQ(Count("closed_rewarded_video"), 0);
    EXPECT_EQ(Count("impression_rewarded_video"), 1);
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_DOUBLE_EQ(impressions[0].revenue, 0) << "no revenue reported";
    ASSERT_TRUE(WaitReady(5));
    // The popup still answers the back key.
    app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);
    EXPECT_TRUE(driver->WaitFor(5, [&] { return TopPopup() == MenuType::MENU_DEFAULT; }));
}

namespace {
// The first video expires 3 s after it has loaded; the one after it follows the defaults and
// lasts. Since the SDK answers on its own thread, the answer has to reach the main thread before
// the game can use it.
class ExpiresWhileWaiting : public VideoScenario {
    AdScript Script() override {
        AdScript s;
        s.initDelay = 0.2;
        s.initOnThread = true;  // the SDK answers from a thread of its own
        ScriptedLoad expiring;
        expiring.expireAfter = 3;
        s.loads = {expiring};
        return Quick(s);
    }
};
}  // namespace

TEST_F(ExpiresWhileWaiting, AnExpiredVideoIsWithdrawnAndTheNextOneEarnsTheHeart) {
    const int hearts = save->Hearts();
    ASSERT_NO_FATAL_FAILURE(OpenHeartsPopup());
    ASSERT_TRUE(WaitReady());
    ASSERT_TRUE(driver->WaitFor(1, [&] { return PopupVideoButton()->interactable; }));
    // Counted while the first video is ready, so the one request more found below is the one that
    // the expiry set off.
    const auto requests = std::count(standIn->calls().begin(), standIn->calls().end(), "request rv-standin-0001");
    ASSERT_TRUE(driver->WaitFor(5, [&] { return !Ads()->IsRewardedVideoReady(); })) << "no expiry";
    // A few frames for the button to notice that the video is gone.
    Settle(0.1);
    EXPECT_FALSE(PopupVideoButton()->interactable) << "the expired video is no longer offered";
    EXPECT_EQ(std::count(standIn->calls().begin(), standIn->calls().end(), "request rv-standin-0001"), requests + 1);
    ASSERT_TRUE(WaitReady(5));
    ASSERT_TRUE(driver->WaitFor(1, [&] { return PopupVideoButton()->interactable; }));
    ASSERT_TRUE(driver->TapPopupButton(MenuType::POPUP_HEARTS, "Panel/Video"));
    ASSERT_TRUE(WaitVideo(true, 1));
    ASSERT_NO_FATAL_FAILURE(WatchAndClose());
    ASSERT_TRUE(driver->WaitFor(2, [&] { return save->Hearts() == hearts + 1; }));
    EXPECT_EQ(Count("heart_rewarded"), 1);
    // Two videos became available, the expired one and its replacement, but only the second was
    // shown and gave an impression.
    EXPECT_EQ(Count("video_reward_availability"), 2);
    EXPECT_EQ(Count("impression_rewarded_video"), 1);
    EXPECT_EQ(impressions.size(), 1u);
}

namespace {
// The video plays and leaves the screen, but its close is not reported, so the mediation has to
// end the show by itself.
class NeverCloses : public VideoScenario {
    AdScript Script() override {
        AdScript s;
        ScriptedShow stuck;
        stuck.closeNever = true;
        s.shows = {stuck};
        return Quick(s);
    }
};
}  // namespace

TEST_F(NeverCloses, AVideoWhoseCloseNeverComesIsTreatedAsClosedWithinSeconds) {
    const int hearts = save->Hearts();
    std::vector<bool> loading;
    auto* channel = app->engine().assets().Get<BoolEvent>("RewardedVideoLoadingEvent");
    // The listener below hears the mediation only if both use the same channel asset, so this is
    // checked before the raises are trusted.
    ASSERT_TRUE(channel && Ads()->LoadingEvent == channel);
    ListenAtRunTime<BoolEventListener>(Ads(), channel, [&](bool v) { loading.push_back(v); });
    ASSERT_NO_FATAL_FAILURE(OpenHeartsPopup());
    ASSERT_TRUE(WaitReady());
    ASSERT_TRUE(driver->TapPopupButton(MenuType::POPUP_HEARTS, "Panel/Video"));
    ASSERT_TRUE(WaitVideo(true, 1));
    ASSERT_TRUE(WaitVideo(false, 8)) << "the video went away";
    // The game resumes as the video goes away, so this moment is the start of the mediation's own
    // limit, which the check below measures.
    const double gone = driver->Now();
    EXPECT_FALSE(GamePaused());
    EXPECT_TRUE(Find("VideoLoading", "Dim")) << "the loading indicator is up while the show is open";
    // Until then the show counts as open although nothing is on screen, which is why the loading
    // indicator has to cover the popup.
    ASSERT_TRUE(driver->WaitFor(10, [&] { return !Ads()->IsShowInProgress(); }));
    EXPECT_NEAR(driver->Now() - gone, MopubMediation::CLOSE_AFTER_RESUME_SECONDS, 0.2);
    EXPECT_EQ(loading, (std::vector<bool>{true, false})) << "the loading indicator comes down";
    EXPECT_FALSE(Find("VideoLoading", "Dim"));
    EXPECT_EQ(save->Hearts(), hearts + 1) << "the reward came before the missing close";
    EXPECT_EQ(Count("heart_rewarded"), 1);
    // The mediation gave up waiting and no close was reported, so none is tracked, although the
    // heart was given.
    EXPECT_EQ(Count("closed_rewarded_video"), 0);
    EXPECT_EQ(impressions.size(), 1u);
    // The next video plays and closes as usual.
    ASSERT_TRUE(WaitReady(5));
    ASSERT_TRUE(driver->WaitFor(1, [&] { return PopupVideoButton()->interactable; }));
    ASSERT_TRUE(driver->TapPopupButton(MenuType::POPUP_HEARTS, "Panel/Video"));
    ASSERT_TRUE(WaitVideo(true, 1));
    ASSERT_NO_FATAL_FAILURE(WatchAndClose());
    // One heart from each show: the first did not block the second, and its reward was not paid
    // out again.
    ASSERT_TRUE(driver->WaitFor(2, [&] { return save->Hearts() == hearts + 2; }));
    EXPECT_EQ(impressions.size(), 2u);
}

namespace {
// The reward comes 2 s after the close, inside the 3 s grace, so the show itself succeeds. That
// leaves a gap in which the player can leave the level. The video closes by itself, with no tap
// needed.
class LateHintReward : public VideoScenario {
    AdScript Script() override {
        AdScript s;
        ScriptedShow late;
        late.reward = ScriptedShow::Reward::AfterClose;
        late.rewardDelay = 2;
        late.autoClose = true;
        s.shows = {late};
        return Quick(s);
    }
};
}  // namespace

TEST_F(LateHintReward, AHintVideoEndingAfterThePlayerLeftWinsNothing) {
    ASSERT_NO_FATAL_FAILURE(PlayToDrawingScreen());
    ASSERT_TRUE(WaitReady());
    auto* draw = dynamic_cast<MenuDraw*>(UIManager::Instance()->GetCurrentMenu());
    ASSERT_TRUE(draw);
    DrawAStroke();
    ASSERT_TRUE(driver->WaitFor(2, [&] { return draw->HintButton->interactable; }));
    ASSERT_TRUE(driver->TapButton("BottomBar/Hint"));
    ASSERT_TRUE(WaitVideo(true, 1));
    ASSERT_TRUE(WaitVideo(false, 8));
    // Closed; the reward is still on its way: the player leaves for the level select.
    app->script().Key(driver->Now() + 0.02, engine::KeyCode::Escape);
    // The player has to be out of the level before the reward arrives, or the hint would have a
    // level to win.
    ASSERT_TRUE(WaitMenu(MenuType::MENU_LEVEL_SELECT, 5));
    ASSERT_TRUE(driver->WaitFor(5, [&] { return !Ads()->IsShowInProgress(); }));
    // Tells the two outcomes apart: the mediation accepted the reward, and it is the hint that
    // drops it because its level is no longer being played.
    EXPECT_EQ(Count("video_reward_received"), 1) << "the video did succeed";
    // Time for a late win to show up before its absence is checked.
    Settle(2);
    EXPECT_EQ(Count("skip_rewarded"), 0);
    EXPECT_EQ(Count("completed_level_"), 0);
    EXPECT_EQ(save->LevelsUnlock(), 0);
    EXPECT_EQ(Current(), MenuType::MENU_LEVEL_SELECT);
}

namespace {
// Puts recorders in place of the attribution service and the second ad network, to see what the
// game asks of them from its start onwards.
class ServicesAtBoot : public VideoScenario {
protected:
    void SetUp() override {
        auto attribution = std::make_unique<Quillfen::SDK::RecordingAttribution>();
        recorder = attribution.get();
        Quillfen::SDK::Attribution::Set(std::move(attribution));
        auto five = std::make_unique<Quillfen::SDK::RecordingSecondAdNetwork>();
        network = five.get();
        Quillfen::SDK::SecondAdNetwork::Set(std::move(five));
        // Like the recorders, the capture begins before the game does, so lines logged while it
        // starts are searched as well.
        log = std::make_unique<engine::LogCapture>(true);
        VideoScenario::SetUp();
    }
    void TearDown() override {
        // The game is shut down while the recorders and the log capture are still in place, as it
        // may use them until then. The two raw pointers must not be used after this.
        VideoScenario::TearDown();
        log.reset();
        Quillfen::SDK::Attribution::Set(nullptr);
        Quillfen::SDK::SecondAdNetwork::Set(nullptr);
    }
    Quillfen::SDK::RecordingAttribution* recorder = nullptr;
    Quillfen::SDK::RecordingSecondAdNetwork* network = nullptr;
    std::unique_ptr<engine::LogCapture> log;
};
}  // namespace

TEST_F(ServicesAtBoot, AttributionConnectsAtStartAndOnEveryResumeAndTheSecondNetworkStartsOnce) {
    const std::string key = QuillfenTenjin::BuildKey();
    ASSERT_TRUE(QuillfenTenjin::IsWellFormedKey(key)) << "the build's key";
    ASSERT_EQ(recorder->instances.size(), 1u);
    EXPECT_EQ(recorder->instances[0]->apiKey, key);
    EXPECT_EQ(recorder->Connects(), 1);
    for (int i = 0; i < 2; ++i) {
        app->Pause(true);
        // Lets the game run between the calls, so that each pause and each resume is handled
        // separately.
        Settle(0.1);
        app->Pause(false);
        Settle(0.1);
    }
    // One connection at the start and one for each of the two resumes.
    EXPECT_EQ(recorder->Connects(), 3);
    EXPECT_EQ(log->Count(key), 0u) << "the key is never logged";
    // Checked after the resumes: unlike the attribution, the second network must not be started
    // again by them.
    ASSERT_EQ(network->initialized.size(), 1u);
    EXPECT_EQ(network->initialized[0].appId, "700001");
    EXPECT_TRUE(network->initialized[0].isTest);
    EXPECT_EQ(network->initialized[0].formats,
              (std::set<Quillfen::SDK::FiveAdFormat>{Quillfen::SDK::FiveAdFormat::RewardedVideo,
                                                     Quillfen::SDK::FiveAdFormat::CustomLayout}));
    EXPECT_TRUE(Ads()->IsInitialized());
    const auto& calls = standIn->calls();
    // Stops here if there are fewer than two calls, as the lines below index both.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "init");
    // The plugins are loaded right after the SDK starts, ahead of any request for a video.
    EXPECT_EQ(calls[1], "plugins rv-standin-0001");
}
