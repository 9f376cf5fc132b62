/*
 * Takes the game from launch to the main menu, or to the intro on a first play, and later swaps in
 * newer configurations while it runs. Awake installs the hooks the menus call, then Start launches
 * one long routine that settles the device identity, configuration, ad service, episode, level,
 * menus and game scene in that order, since later steps read what earlier ones set. Configurations
 * from every source arrive in one callback: during boot the first is applied at once, afterwards
 * the latest is held until the main menu is at rest. The flag isBootLoaded, set near the end of
 * the routine, switches between the two. The free functions at the end register component types,
 * add the boot content and create the settings object.
 */
#include "boot/Boot.h"
#include "social/FBManager.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "ads/FiveSDKManager.h"
#include "ads/MopubMediation.h"
#include "ads/QuillfenTenjin.h"
#include "boot/AssetBundleMgr.h"
#include "core/GameInfo.h"
#include "boot/NewVersionChecker.h"
#include "boot/RemoteConfig.h"
#include "boot/StartupScreens.h"
#include "core/Logger.h"
#include "core/OfflineData.h"
#include "engine/app/Application.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/gfx/GfxAssets.h"
#include "core/GameSettings.h"
#include "levels/LevelSpawner.h"
#include "progress/RoundInfo.h"
#include "levels/story/StoryHooks.h"
#include "progress/SaveGameData.h"
#include "services/CrossPromo.h"
#include "services/DeviceInfo.h"
#include "services/FireBaseMgr.h"
#include "services/QFHelperCallback.h"
#include "services/QuillfenSDK.h"
#include "services/TrackingManager.h"
#include "ui/MainMenu.h"
#include "ui/SoundSystem.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"

namespace Marrowick {

using Quillfen::SDK::DeviceInfo;
using Quillfen::SDK::QuillfenSDK;
using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;
namespace fs = std::filesystem;

void Boot::Awake() {
    SingletonPersistent::Awake();
    if (IsDuplicate()) return;
    IsInternetConnected = false;
    // Without the settings object no hooks are installed, and Start returns on the same test, so
    // the loading routine never begins.
    if (!gameInfo) {
        Logger::Error("Please add your GameInfo object to run the game", TAG);
        return;
    }
    // The frame rate is the application's (60 frames a second by default).
    LevelSpawner::levelLoadedByBoot = true;
    // The attribution service starts here once it exists (its issue).
    TrackingManager::Instance().Initialize(*gameInfo);
    // The hooks look their singletons up at each call instead of capturing pointers, so one that
    // runs while its manager is absent answers false or does nothing.
    UIManagerHooks::Get().isEpisodeReady = [](int episode) {
        AssetBundleMgr* m = AssetBundleMgr::Instance();
        return m && m->IsAssetBundleReady(episode);
    };
    auto& menu = MainMenuHooks::Get();
    menu.versionCheckRunning = [] {
        NewVersionChecker* c = NewVersionChecker::Instance();
        return c && c->IsChecking();
    };
    menu.hasNewVersion = [] {
        NewVersionChecker* c = NewVersionChecker::Instance();
        return c && c->HasNewVersionOnStore();
    };
    menu.resetVersionChecker = [] {
        if (NewVersionChecker* c = NewVersionChecker::Instance()) c->ResetChecker();
    };
    auto preload = [] {
        if (LevelSpawner* spawner = LevelSpawner::Instance()) spawner->PreloadScene();
    };
    // Only this hook respects an earlier installation; the other menu hooks set here replace
    // whatever was there.
    if (!menu.preloadScene) menu.preloadScene = preload;
    // True means the start was handed to the story hooks. False means nothing was started, either
    // because the episode is already loaded or because the boot object, the round or the readiness
    // check is absent.
    menu.startLevelOfUnloadedEpisode = [] {
        Boot* boot = Boot::Instance();
        RoundInfo* round = boot ? boot->roundInfo : nullptr;
        auto& ready = UIManagerHooks::Get().isEpisodeReady;
        if (!round || !ready || ready(GameSettings::EpisodeOfLevel(round->CurrentLevel()))) return false;
        StoryHooks::StartLevel(round->CurrentLevel());
        return true;
    };
    // The attribution service connects at start (and again on every resume).
    QuillfenTenjin::Instance()->Init();
}

void Boot::OnDestroy() {
    // A duplicate leaves the flag alone, because it still belongs to the surviving instance.
    if (!IsDuplicate()) LevelSpawner::levelLoadedByBoot = false;
}

void Boot::Start() {
    if (!gameInfo || IsDuplicate()) return;
    StartRoutine(Run());
}

engine::Routine Boot::Run() {
    // The social network reports the app active, then "open" is sent.
    if (FBManager* fb = FBManager::Instance()) fb->FBAppActive([] { TrackingManager::SendEvent("open"); });
    else TrackingManager::SendEvent("open");
    // The saved progress has to be read before loading begins: ClampedLevel takes the unlocked
    // level from gameData to choose the level and episode to load.
    if (gameData) gameData->LoadLocal();
    co_await StartLoadingGame();
}

// Tests the condition once a frame and returns without yielding if it already holds. Running out
// of time is only logged and the routine then ends normally, so a caller that needs to know the
// outcome must test the condition again. The text is kept as a bare pointer and must outlive the
// wait, as string literals do.
engine::Routine Boot::WaitFor(std::function<bool()> done, double seconds, const char* what) {
    const double until = engine::Time::realtimeSinceStartupAsDouble() + seconds;
    while (!done()) {
        if (engine::Time::realtimeSinceStartupAsDouble() > until) {
            Logger::Error(std::string("gave up waiting for ") + what, TAG);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Gives a zero-based index that exists in the level table. With 60 levels and 75 unlocked the
// result is 59; with no table, or an empty one, the upper bound is max(0, -1) = 0, so the result
// is 0.
int Boot::ClampedLevel() const {
    const int count = GameSettings::Levels ? static_cast<int>(GameSettings::Levels->size()) : 0;
    const int unlocked = gameData ? gameData->LevelsUnlock() : 0;
    return std::clamp(unlocked, 0, std::max(0, count - 1));
}

engine::Routine Boot::StartLoadingGame() {
    TrackingManager::SendEvent("loading_start");
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    UIManager* ui = UIManager::Instance();
    if (ui) ui->PushMenu(MenuType::LOGO_SCREEN);

    auto& device = DeviceInfo::Instance();
    device.Init(nullptr);
    // Being online counts only together with a configured back end; a connected device without one
    // takes the offline path below.
    IsInternetConnected = QuillfenSDK::IsInternetConnected() && gameInfo->HasBackEnd();
    if (FiveSDKManager* five = FiveSDKManager::Instance()) five->InitializeSDK();

    // One wait covers both conditions, so its limit is the sum of the two allowances. A missing UI
    // manager counts as having no transition to wait for.
    co_await WaitFor(
        [&device] {
            UIManager* u = UIManager::Instance();
            return (!u || !u->IsMenuInTransition()) && device.IsReady();
        },
        LOGO_WAIT + IDENTITY_WAIT, "the logo and the device facts");

    // The language was loaded with the game services.
    co_await CrossPromo::Instance()->LoadDefaultData();
    if (OfflineData::ContainsKey(FIRST_INIT_FIREBASE) && InitFireBaseEvent) InitFireBaseEvent->Raise();

    auto& remote = RemoteConfig::Instance();
    const bool forceDefault = RemoteConfig::BuildChanged(*gameInfo);
    // Every configuration source below gets this same callback, so OnGameConfigResponse alone
    // decides whether an answer is applied, dropped or held.
    auto deliver = [this](GameConfig c) { OnGameConfigResponse(std::move(c)); };
    if (IsInternetConnected) {
        if (!device.QFUID().empty()) {
            OnQFUIDCallback(device.QFUID());
        } else {
            // The request may outlive this wait: its flag is shared, not a local.
            auto answered = std::make_shared<bool>(false);
            StartRoutine(device.RequestingQFUID(*gameInfo, [this, answered](std::string q) {
                *answered = true;
                // This runs even when the answer comes after the wait has given up, so a late
                // identity still reaches tracking, cross-promotion and push registration.
                OnQFUIDCallback(std::move(q));
            }));
            // Closures are named before co_await: GCC 12 destroys a closure temporary there twice.
            std::function<bool()> isAnswered = [answered] { return *answered; };
            co_await WaitFor(isAnswered, QFUID_WAIT, "the device identity");
        }
        if (NewVersionChecker* checker = NewVersionChecker::Instance()) checker->StartCheckingNewVersion(*gameInfo);
        if (ForceTestOfflineData) {
            co_await remote.LoadOfflineConfig(deliver, forceDefault);
        } else {
            auto ended = std::make_shared<bool>(false);
            // The callback and the flag are parameters taken by value, so they are kept in the
            // coroutine's own frame. Captures would live in the lambda object instead, which can
            // be gone while the started routine is still suspended.
            auto load = [](RemoteConfig& rc, const GameInfo& info, RemoteConfig::ConfigCallback cb,
                           std::shared_ptr<bool> flag) -> engine::Routine {
                co_await rc.StartLoadingConfig(info, std::move(cb));
                *flag = true;
            };
            StartRoutine(load(remote, *gameInfo, deliver, ended));
            // Either sign ends the wait: a delivered configuration, or a load that finished
            // without delivering one. The test after the wait tells them apart and falls back to
            // the offline copy only when nothing was applied.
            std::function<bool()> isConfigured = [this, ended] { return *ended || configApplied_; };
            co_await WaitFor(isConfigured, CONFIG_WAIT, "the configuration");
            // A stalled back end: the cache or the packaged copy now; a late answer is kept for the main menu.
            if (!configApplied_) co_await remote.LoadOfflineConfig(deliver, forceDefault);
        }
    } else {
        // Offline: the QFUID of an earlier run still reaches push registration (for when the
        // network comes back).
        if (!device.QFUID().empty())
            if (FireBaseMgr* push = FireBaseMgr::Instance()) push->SetupInfo(gameInfo, device.QFUID());
        co_await remote.LoadOfflineConfig(deliver, forceDefault);
    }
    if (!configApplied_) Logger::Error("no configuration could be read: the built-in settings stay", TAG);
    if (MopubMediation* ads = MopubMediation::Instance()) {
        ads->StartSdk();
        engine::Ref<MopubMediation> adsRef(ads);
        // An empty reference also ends the wait, so boot does not spend the whole allowance on an
        // ad component that has gone.
        std::function<bool()> adsReady = [adsRef] { return !adsRef || adsRef->IsInitialized(); };
        co_await WaitFor(adsReady, AD_SERVICE_WAIT, "the ad service");
    }

    // Worked out only now because the level count comes from the table ApplyConfig installs. The
    // index is first limited to the table and the unlocked levels, then to an episode that can be
    // loaded.
    const int levelIndex = LoadableLevel(ClampedLevel());
    const int episode = GameSettings::EpisodeOfLevel(levelIndex);
    bool episodeReady = false;
    // Unlike the service waits, this loop has no time limit: the episode is asked for again until
    // its callback reports success. It is left early only when there is no UI manager.
    while (!episodeReady) {
        ui = UIManager::Instance();
        if (!ui) break;
        // A push asked for during a transition is dropped: ask when none runs, and again if dropped.
        co_await engine::WaitWhile([ui] { return ui->IsMenuInTransition(); });
        auto done = std::make_shared<bool>(false);
        ui->StartCheckingEpisode(
            episode, [done] { *done = true; }, true, true);
        // The frame in between lets the request show up as a transition or a running load; tested
        // too soon, it could look as if it had been dropped.
        co_await engine::NextFrame{};
        // Settled means success, no UI manager, or neither a transition nor an episode load in
        // progress. In the last case the callback has not fired, episodeReady stays false and the
        // loop asks again.
        std::function<bool()> settled = [done] {
            UIManager* u = UIManager::Instance();
            if (*done || !u) return true;
            auto* loading = dynamic_cast<MenuLoading*>(u->GetCurrentMenu());
            return !u->IsMenuInTransition() && !(loading && loading->IsLoadingEpisode());
        };
        co_await engine::WaitUntil(settled);
        episodeReady = *done;
    }

    ui = UIManager::Instance();
    if (ui)
        if (auto* loading = dynamic_cast<MenuLoading*>(ui->GetMenuItem(MenuType::MENU_LOADING)))
            co_await loading->StartDownloadingAllAssets();

    if (SoundSystem* sound = SoundSystem::Instance()) sound->PlayBGM(SoundIDs::BGM_01);
    if (roundInfo) {
        roundInfo->Initialize();
        roundInfo->SetLevel(levelIndex);
    }
    if (LevelSpawner* spawner = LevelSpawner::Instance()) {
        // The spawner counts levels from 1 while levelIndex counts from 0, so index 0 is loaded as
        // level 1.
        spawner->LoadLevel(levelIndex + 1);
        // The menus made next ask for this level: let its template arrive first.
        std::function<bool()> levelLoaded = [] {
            LevelSpawner* s = LevelSpawner::Instance();
            return !s || !s->IsLoading();
        };
        co_await WaitFor(levelLoaded, SCENE_WAIT, "the level");
    }
    // Creating the menus parks every item not on a stack: never while one is still hiding.
    if (ui) {
        co_await engine::WaitWhile([ui] { return ui->IsMenuInTransition(); });
        ui->InitializeAllMenus();
    }
    // The scene is loaded additively, so what is already loaded stays. It is skipped when no
    // description of it is registered, and a null operation counts as finished so that the wait
    // does not run to its limit.
    if (auto* e = engine::Engine::Current(); e && e->scenes().FindSceneDescription(GAME_SCENE)) {
        auto op = engine::SceneManager::LoadSceneAsync(GAME_SCENE, engine::LoadSceneMode::Additive);
        std::function<bool()> loaded = [op] { return !op || op->isDone(); };
        co_await WaitFor(loaded, SCENE_WAIT, "the game scene");
    }

    ui = UIManager::Instance();
    // Only the presence of the key matters, not its value. The first-play branch stores it before
    // the intro is created, so later starts take the main menu branch.
    if (OfflineData::ContainsKey(FIRST_PLAY)) {
        bool shown = false;
        while (ui && !shown) {
            co_await engine::WaitWhile([ui] { return ui->IsMenuInTransition(); });
            ui->PushMenu(MenuType::MENU_MAIN, {}, true, true);
            // A push that was accepted shows as a transition straight away. If none is running the
            // push was dropped, and it is repeated on the next frame.
            shown = ui->IsMenuInTransition();
            if (!shown) co_await engine::NextFrame{};
        }
        Logger::Important("main menu", TAG);
    } else {
        OfflineData::SetInt(FIRST_PLAY, 1);
        // The intro shows alone: the fade covers the loading screen, the intro comes in on its own
        // paper under it and the loading screen leaves; the level's scene stays behind the paper.
        Transition* fade = Transition::Instance();
        if (fade) {
            auto covered = std::make_shared<bool>(false);
            fade->TriggerTransitionIn([covered] { *covered = true; }, INTRO_FADE);
            std::function<bool()> isCovered = [covered] { return *covered; };
            // The limit is the length of the fade plus five seconds of slack; if the fade never
            // reports back, the intro is created all the same.
            co_await WaitFor(isCovered, INTRO_FADE + 5, "the fade before the intro");
        }
        engine::Transform* overlay = ui ? ui->GetOverlayTransform() : nullptr;
        if (!engine::Template::InstantiateNamed(INTRO_TEMPLATE, overlay)) Logger::Error("cannot create the intro", TAG);
        else Logger::Important("intro story", TAG);
        if (ui) {
            co_await engine::WaitWhile([ui] { return ui->IsMenuInTransition(); });
            // The loading screen is popped while the fade still covers everything, and the wait
            // after it keeps the fade from lifting before that screen has left.
            ui->PopMenu(true, {});
            co_await engine::WaitWhile([ui] { return ui->IsMenuInTransition(); });
        }
        if (fade) fade->TriggerTransitionOut();
    }

    // From here on new configurations are held instead of applied, and OnApplicationFocus starts
    // to act.
    isBootLoaded = true;
    // Stored only at this point, so a boot cut short earlier leaves the previous value in place
    // for the next start's build check.
    OfflineData::SetString(RemoteConfig::BUILD_NUMBER_KEY, gameInfo->buildNumber);
    const double seconds = engine::Time::realtimeSinceStartupAsDouble() - start;
    std::ostringstream text;
    text << seconds;
    TrackingManager::SendEvent("loading_end", text.str());
}

// A null boot object means not ready, whereas a missing UI manager does not stand in the way.
bool Boot::IsReadyToPlay() {
    Boot* boot = Instance();
    UIManager* ui = UIManager::Instance();
    return boot && boot->isBootLoaded && (!ui || !ui->IsMenuInTransition());
}

// Reached from boot, from a late answer and from a return to focus. An empty identity is passed on
// like any other and only changes the log text.
void Boot::OnQFUIDCallback(std::string qfuid) {
    // Tracking, the cross-promotion link check and push notifications take it.
    Logger::Important("device identity ready" + std::string(qfuid.empty() ? " (none)" : ""), TAG);
    TrackingManager::Instance().SetQFUID(qfuid);
    if (gameInfo) CrossPromo::Instance()->CheckCrossPromoLink(*gameInfo);
    if (FireBaseMgr* push = FireBaseMgr::Instance()) push->SetupInfo(gameInfo, qfuid);
}

// During boot the first configuration wins, since replacing the level table midway would
// invalidate the level already chosen. After boot the latest wins: if two arrive before the main
// menu gains focus, the second overwrites the first and only it is applied.
void Boot::OnGameConfigResponse(GameConfig config) {
    if (!isBootLoaded) {
        if (configApplied_) return;  // a late answer after the fallback: it is cached for the next start
        ApplyConfig(config);
        configApplied_ = true;
        return;
    }
    pending_ = std::move(config);
    // The listener is added once, however many configurations arrive. Inside it, applyWaiting_
    // keeps repeated focus events from starting a second waiting routine.
    if (MenuFocusEvent && !focusListening_) {
        focusListening_ = true;
        // Focus comes in the middle of a screen change (pause -> Levels passes the main menu
        // under its fade): the screens are rebuilt only once everything has come to rest.
        ListenAtRunTime<MenuTypeEventListener>(this, MenuFocusEvent, [this](MenuType type) {
            if (type != MenuType::MENU_MAIN || !pending_ || applyWaiting_) return;
            applyWaiting_ = true;
            StartRoutine(ApplyWhenAtRest());
        });
    }
}

// Steps down from the level's episode to the first one the configuration names, stopping at the
// packaged episodes, which need no entry. If episodes had 20 levels, index 85 in an unnamed
// episode 5 with episode 4 named would give last = 4 * 20 - 1 = 79, logged as level 80. If episode
// 5 were named, last would be 99 and 85 would be returned unchanged, as it also is when there is
// no bundle manager.
int Boot::LoadableLevel(int levelIndex) const {
    // An episode the configuration does not name (not out yet, or an older copy of the
    // configuration) can never load: start from the last level of one that can.
    const AssetBundleMgr* mgr = AssetBundleMgr::Instance();
    int episode = GameSettings::EpisodeOfLevel(levelIndex);
    while (mgr && episode > AssetBundleMgr::MAX_LOCAL_EPISODES &&
           !mgr->cachedBundleConfigs.count(AssetBundleMgr::GetEpisodeName(episode)))
        --episode;
    const int last = episode * GameSettings::LEVELS_PER_EPISODE - 1;
    if (last >= levelIndex) return levelIndex;
    Logger::Error("episode " + std::to_string(GameSettings::EpisodeOfLevel(levelIndex)) +
                      " is not in the configuration: starting at level " + std::to_string(last + 1),
                  TAG);
    return last;
}

// True only when the main menu is current, nothing moves or covers it, no popup is open and the
// fade is idle, has nothing queued and is fully transparent. A missing fade, or one without a
// screen, counts as clear.
bool Boot::MainMenuAtRest() {
    UIManager* ui = UIManager::Instance();
    MenuItem* menu = ui ? ui->GetCurrentMenu() : nullptr;
    if (!menu || menu->GetMenuType() != MenuType::MENU_MAIN || ui->IsMenuInTransition() || menu->IsInAnimation() ||
        ui->GetTopPopup())
        return false;
    const Transition* fade = Transition::Instance();
    return !fade ||
           (!fade->IsInTransition() && fade->QueuedFades() == 0 && (!fade->Screen || fade->Screen->color.a <= 0));
}

// Started by a focus event, it lets a frame pass before each check. It ends when the pending
// configuration is gone, when another screen has settled in place of the main menu, or once the
// configuration is applied. While a transition runs it does not judge the player to be leaving,
// because the current menu may still change.
engine::Routine Boot::ApplyWhenAtRest() {
    for (;;) {
        co_await engine::NextFrame{};
        UIManager* ui = UIManager::Instance();
        MenuItem* menu = ui ? ui->GetCurrentMenu() : nullptr;
        // Passed through on the way elsewhere: kept for the next time the main menu gains focus.
        const bool leaving = !ui || (!ui->IsMenuInTransition() && (!menu || menu->GetMenuType() != MenuType::MENU_MAIN));
        if (!pending_ || leaving) break;
        if (MainMenuAtRest()) {
            ApplyPendingConfig();
            break;
        }
    }
    // Cleared on every way out of the loop, so that the next focus on the main menu can start a
    // new wait for a configuration still pending.
    applyWaiting_ = false;
}

void Boot::ApplyPendingConfig() {
    if (!pending_) return;
    GameConfig config = std::move(*pending_);
    // Moving the value out leaves the optional engaged, so it has to be emptied explicitly or the
    // same update would still count as pending.
    pending_.reset();
    ApplyConfig(config);
    // This must follow ApplyConfig, because ClampedLevel reads the new table. The level can only
    // go down: at index 70 with 75 unlocked and a new table of 60 levels, it becomes min(70, 59) =
    // 59.
    if (roundInfo) roundInfo->SetLevel(std::min(roundInfo->CurrentLevel(), ClampedLevel()));
    // The held level was built from the old table: built again when its row changed.
    if (roundInfo) {
        // The reload is skipped while the spawner reports -1 as its attempted level; otherwise the
        // zero-based round level is again passed on as a number from 1.
        if (LevelSpawner* spawner = LevelSpawner::Instance())
            if (spawner->AttemptedLevel() != -1) spawner->LoadLevel(roundInfo->CurrentLevel() + 1);
    }
    if (gameData) gameData->RefreshHeart();
    if (UIManager* ui = UIManager::Instance()) ui->ResetAllUI();
}

// Shared by the boot and the later update, it only spreads the values out. Rebuilding the level,
// hearts and screens is left to ApplyPendingConfig, since during boot those are set up afterwards
// anyway.
void Boot::ApplyConfig(const GameConfig& config) {
    OfflineData::SetString("CFGID", config.cfgId);
    TrackingManager::Instance().SetCFGID(config.cfgId);
    adsFrequencyDef = config.adsFrequencyDef;
    // The ad component is given the address of the member, not of the configuration, which its
    // callers hold only for the length of the call. The member therefore has to be filled first
    // and must stay alive while the address is in use.
    if (MopubMediation* ads = MopubMediation::Instance()) ads->SetAdsFrequency(&adsFrequencyDef);
    if (roundInfo) roundInfo->SetupCatalogs(config.catalogs);
    GameSettings::AdsLevel = config.AdsLevel;
    GameSettings::ExtraSeconds = config.ExtraDrawSeconds;
    GameSettings::Levels = config.LevelsInfo;
    GameSettings::InvitedReward = config.InvitedReward;
    GameSettings::MaxHearts = config.MaxHearts;
    GameSettings::BonusHeartTime = config.BonusHeartTime;
    // The names differ on the two sides: the first booster level sets the end of the tutorial, and
    // the second booster level sets the level for extra hearts.
    GameSettings::FinishTutorialLevel = config.FirstBoosterLevel;
    GameSettings::TutorialRewarded = config.TutorialReward;
    GameSettings::ExtraHeartsLevel = config.SecondBoosterLevel;
    GameSettings::ExtraHeartsRewarded = config.ExtraHeartsReward;
    GameSettings::debugCode = config.debugCode;
    // An empty link keeps the current one, unlike the other settings here, which are overwritten
    // whatever they hold.
    if (!config.discordLink.empty()) GameSettings::discordLink = config.discordLink;
    if (AssetBundleMgr* bundles = AssetBundleMgr::Instance()) {
        bundles->Initialize(config.bundleConfig);
        bundles->SetBackEnd(gameInfo ? gameInfo->BaseURL() : "", gameInfo ? gameInfo->quillfenToken : "");
    }
    showCrossPromote = config.showCrossPromote;
    CrossPromo::Instance()->SetEnableCP(config.showCrossPromote);
}

// Does nothing until boot has finished, because the loading routine handles connection, identity
// and configuration itself. Afterwards each return to the foreground tests the connection again
// and makes up for what an offline start left out.
void Boot::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus || !isBootLoaded || !gameInfo) return;
    IsInternetConnected = QuillfenSDK::IsInternetConnected() && gameInfo->HasBackEnd();
    if (!IsInternetConnected) return;
    auto& device = DeviceInfo::Instance();
    // With no identity, one is requested; with one that tracking does not have yet, it is handed
    // over; with both in place nothing is repeated.
    if (device.QFUID().empty())
        StartRoutine(device.RequestingQFUID(*gameInfo, [this](std::string q) { OnQFUIDCallback(std::move(q)); }));
    else if (TrackingManager::Instance().QFUID().empty())
        OnQFUIDCallback(device.QFUID());  // booted offline: the stored identity is handed over now
    // Boot is over by now, so whatever this check delivers is held for the main menu and not
    // applied in the middle of play.
    if (!ForceTestOfflineData)
        StartRoutine(RemoteConfig::Instance().StartCheckingNewConfig(
            *gameInfo, [this](GameConfig c) { OnGameConfigResponse(std::move(c)); }));
}

// Ties names to C++ types and members. The strings are separate from the identifiers, so renaming
// a member does not change the name its field is registered under.
void RegisterBootTypes() {
    auto& reg = engine::ComponentRegistry::Instance();
    reg.Register<GameInfo>("GameInfo")
        .Field("remoteConfigAPI", &GameInfo::remoteConfigAPI)
        .Field("trackingConnectAPI", &GameInfo::trackingConnectAPI)
        .Field("trackingEventAPI", &GameInfo::trackingEventAPI)
        .Field("playerAuthAPI", &GameInfo::playerAuthAPI)
        .Field("buildNumber", &GameInfo::buildNumber)
        .Field("buildVersion", &GameInfo::buildVersion);
    reg.Register<Boot>("Boot")
        .Field("gameInfo", &Boot::gameInfo)
        .Field("gameData", &Boot::gameData)
        .Field("InitFireBaseEvent", &Boot::InitFireBaseEvent)
        .Field("UpdateGameEvent", &Boot::UpdateGameEvent)
        .Field("roundInfo", &Boot::roundInfo)
        .Field("MenuFocusEvent", &Boot::MenuFocusEvent)
        .Field("ForceTestOfflineData", &Boot::ForceTestOfflineData);
    reg.Register<AssetBundleMgr>("AssetBundleMgr").Field("roundInfo", &AssetBundleMgr::roundInfo);
    reg.Register<NewVersionChecker>("NewVersionChecker");
    RegisterStartupScreens();
    Quillfen::SDK::RegisterServiceTypes();
    RegisterCrossPromoTypes();
}

void AddBootContent(engine::Application& app, const fs::path& root) {
    const fs::path menus = root / "content" / "boot" / "menus";
    std::error_code ec;
    // With the error code passed in, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(menus, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Parsing with exceptions off turns bad input into a discarded value, which is not an
        // object. The next test therefore catches damaged and empty files as well as valid JSON of
        // another kind, and skips just that file.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_object()) {
            Logger::Error("damaged template " + entry.path().filename().string(), Boot::TAG);
            continue;
        }
        // Registered templates take the place of the shell's stand-ins of the same name.
        app.engine().scenes().RegisterTemplate(entry.path().stem().string(), std::move(j));
    }
    app.engine().assets().AddFolder((root / "content" / "boot" / "assets").string());
    engine::GfxAssets::AddTextureFolder((root / "content" / "boot" / "art").string());
}

// A missing settings file is accepted quietly and one that cannot be read is logged; both still
// yield an object, so Boot has settings to work with. Ownership passes to the engine's assets, and
// the returned pointer is only a view of the object held there.
GameInfo* CreateGameInfo(engine::Application& app, const fs::path& settingsFile) {
    auto info = std::make_unique<GameInfo>();
    if (fs::exists(settingsFile) && !BuildSettings::ReadFile(*info, settingsFile))
        Logger::Error("the back-end settings cannot be read: playing offline", Boot::TAG);
    if (!info->HasBackEnd()) Logger::Important("no back end set: playing offline", Boot::TAG);
    return static_cast<GameInfo*>(app.engine().assets().Add("GameInfo", std::move(info)));
}

}  // namespace Marrowick
