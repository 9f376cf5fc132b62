/*
 * Keeps one rewarded video loaded, shows it and reports whether the reward was earned. StartSdk
 * subscribes a listener whose first notification leads to Initialize, which routes the other SDK
 * notifications to the On... methods and requests a video. Those methods mostly set flags; during
 * a show the WatchRewardedVideo routine reads them frame by frame, runs the caller's callbacks and
 * asks for the next video. Failed loads go through RetryDelay and ReloadWithDelay. SetAdsFrequency
 * belongs before Initialize, which reads the first load's delay from it.
 */
#include "ads/MopubMediation.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "sdk/services/ads/AdMediation.h"
#include "services/DeviceInfo.h"
#include "services/QuillfenSDK.h"
#include "services/Records.h"
#include "services/TrackingManager.h"

namespace Marrowick {

using Quillfen::SDK::AdImpressionData;
using Quillfen::SDK::AdMediation;
using Quillfen::SDK::AdMediationListener;
using Quillfen::SDK::TrackingImpressionEvent;
using Quillfen::Utilities::Logger;

namespace {

// Built on first use, so an observer can be set before a mediation exists.
MopubMediation::ImpressionObserver& TheImpressionObserver() {
    static MopubMediation::ImpressionObserver o;
    return o;
}

double RealNow() { return engine::Time::realtimeSinceStartupAsDouble(); }

// The seconds part (0..59) of the time since `since`, in decimal.
std::string SecondsComponent(engine::WallClock::TimePoint since) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(engine::WallClock::Now() - since).count();
    // Whole minutes are dropped: 75 seconds give "15", and exactly 60 give "0".
    return std::to_string(static_cast<int>(elapsed % 60));
}

// Changes ASCII letters alone, whatever the locale: "US" becomes "us".
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

void MopubMediation::SetImpressionObserver(ImpressionObserver observer) {
    TheImpressionObserver() = std::move(observer);
}

void MopubMediation::OnDestroy() {
    if (IsDuplicate()) return;
    // The SDK holds the listener weakly: nothing reaches a destroyed mediation.
    listener_.reset();
}

void MopubMediation::StartSdk() {
    if (sdkStarted_) return;
    // Set before the SDK is touched, so a repeated call cannot subscribe a second listener.
    sdkStarted_ = true;
    engine::Ref<MopubMediation> self(this);
    listener_ = std::make_shared<AdMediationListener>();
    listener_->sdkInitialized = [self] {
        if (self) self->Initialize();
    };
    auto& sdk = AdMediation::Get();
    // Subscribed before the SDK starts, so that its report of being initialised finds the listener
    // and Initialize runs.
    sdk.Subscribe(listener_);
    sdk.InitializeSdk(androidRVAdUnit);
}

void MopubMediation::Initialize() {
    if (_isInitialized) return;
    // FirstUnit reads this copy, not the public field: until it is filled, LoadRewardedVideo finds
    // no unit and requests nothing.
    _rewardedVideoAdUnits = androidRVAdUnit;
    auto& sdk = AdMediation::Get();
    sdk.LoadPluginsForAdUnits(_rewardedVideoAdUnits);
    rvCount = 0;
    // One below rvCount, so the first load starts the request timer.
    lastRVCount = -1;
    if (!subscribed_) {
        subscribed_ = true;
        // Without StartSdk there is no listener yet, so Initialize makes and subscribes its own.
        if (!listener_) {
            listener_ = std::make_shared<AdMediationListener>();
            sdk.Subscribe(listener_);
        }
        engine::Ref<MopubMediation> self(this);
        auto& l = *listener_;
        l.rewardedLoaded = [self](const std::string& id) {
            if (self) self->OnRewardedVideoLoaded(id);
        };
        l.rewardedLoadFailed = [self](const std::string& id, const std::string& e) {
            if (self) self->OnRewardedVideoAdLoadedFailed(id, e);
        };
        l.rewardedFailedToPlay = [self](const std::string& id, const std::string& e) {
            if (self) self->OnRewardedVideoFailedToPlayEvent(id, e);
        };
        l.rewardedExpired = [self](const std::string& id) {
            if (self) self->OnRewardedVideoExpiredEvent(id);
        };
        l.rewardedClosed = [self](const std::string& id) {
            if (self) self->OnRewardedVideoAdClosed(id);
        };
        l.rewardedReceived = [self](const std::string& id, const std::string& item, float amount) {
            if (self) self->OnRewardedVideoAdRewarded(id, item, amount);
        };
        l.rewardedClicked = [self](const std::string& id) {
            if (self) self->OnRewardedVideoAdClicked(id);
        };
        l.impressionTracked = [self](const std::string& id, const AdImpressionData& data) {
            if (self) self->OnImpressionTrackedEvent(id, data);
        };
    }
    if (AdsFrequency.DelayLoadRV != 0) ReloadWithDelay(AdsFrequency.DelayLoadRV);
    else LoadRewardedVideo();
    _isInitialized = true;
}

// Zero counts as unset and is replaced before the negative values are clamped. A retry count of 0
// therefore becomes 3, while -1 ends as 0, which makes every failure wait the long time.
// DelayLoadRV has no default: 0 means that Initialize loads at once.
void MopubMediation::SetAdsFrequency(const AdsFrequencyDef* def) {
    if (!def) return;
    AdsFrequencyDef d = *def;
    if (d.NumOfRetry == 0) d.NumOfRetry = 3;
    if (d.WaitingTime == 0) d.WaitingTime = 300;
    if (d.RetryTime == 0) d.RetryTime = 10;
    // A negative time from the configuration would retry at once, every frame.
    if (d.RetryTime < 0 || d.WaitingTime < 0) Logger::Error("negative retry times in the configuration: 1 s used", TAG);
    d.RetryTime = std::max(1, d.RetryTime);
    d.WaitingTime = std::max(1, d.WaitingTime);
    d.NumOfRetry = std::max(0, d.NumOfRetry);
    d.DelayLoadRV = std::max(0, d.DelayLoadRV);
    AdsFrequency = d;
}

void MopubMediation::LoadRewardedVideo() {
    // The timer restarts only after a new impression was counted. With both counts at 0 a retry
    // leaves it alone, so the tracked time runs from the first request for this video and includes
    // its failed loads.
    if (lastRVCount < rvCount) {
        lastRVCount = rvCount;
        rvReqTimer = engine::WallClock::Now();
    }
    const std::string unit = FirstUnit();
    if (unit.empty()) {
        Logger::Error("no rewarded ad unit", TAG);
        return;
    }
    AdMediation::Get().RequestRewardedVideo(unit);
}

void MopubMediation::ReloadWithDelay(double seconds) {
    // One pending load at a time: a newer reason replaces the older wait.
    if (delayedLoad_) StopRoutine(delayedLoad_);
    delayedLoad_ = {};
    if (!gameObject()->activeInHierarchy()) return;
    delayedLoad_ = StartRoutine(ReloadRVlWithDelay(seconds));
}

engine::Routine MopubMediation::ReloadRVlWithDelay(double seconds) {
    co_await engine::WaitForSecondsRealtime{static_cast<float>(seconds)};
    // An application that is paused when the wait ends gets a further 3 seconds after it comes
    // back. A pause that began and ended within the wait adds nothing.
    const bool wasPaused = isAppPaused;
    while (isAppPaused) co_await engine::NextFrame{};
    if (wasPaused) co_await engine::WaitForSecondsRealtime{static_cast<float>(DELAY_AFTER_INTERRUPT_TIMER)};
    // Cleared before the request: if a failure is reported while it is being made, ReloadWithDelay
    // would otherwise stop this very routine, and clearing later would lose the handle of the new
    // wait.
    delayedLoad_ = {};
    LoadRewardedVideo();
}

void MopubMediation::OnRewardedVideoLoaded(const std::string& adUnitId) {
    _loadedRVAdUnit = adUnitId.empty() ? FirstUnit() : adUnitId;
    // Must be set before the callbacks run: a button that one of them enables checks this flag in
    // LateUpdate and would withdraw its offer again.
    isRewardedVideoReady = true;
    rewardedRetryCount = 0;  // the count is of consecutive failures
    TrackingManager::SendEvent("video_reward_availability", adUnitId);
    TrackingManager::SendEvent("loaded_rewarded_video", SecondsComponent(rvReqTimer), std::to_string(rvCount));
    // Over a copy: a callback may unregister itself (or another) while they run.
    const auto callbacks = loadedCallbacks_;
    for (const auto& c : callbacks)
        if (c.fn) c.fn();
}

// With 3 retries, 10 s and 300 s, the first three failures in a row each give 10. The fourth
// raises the count to 4, gives 300 and resets it to 0, so the fifth gives 10 again. Calling this
// can change the count, so call it once per failure.
int MopubMediation::RetryDelay() {
    if (rewardedRetryCount > AdsFrequency.NumOfRetry) {
        rewardedRetryCount = 0;
        return AdsFrequency.WaitingTime;
    }
    return AdsFrequency.RetryTime;
}

void MopubMediation::OnRewardedVideoAdLoadedFailed(const std::string& adUnitId, const std::string& error) {
    Logger::Error(adUnitId + " - " + error, TAG);
    ++rewardedRetryCount;
    ReloadWithDelay(RetryDelay());
}

// A call while a video is on screen is dropped without running either callback. With no video
// ready, only the closed callback runs. Otherwise both are kept for WatchRewardedVideo, which runs
// the closed callback first and the result after it.
void MopubMediation::ShowRewardedVideo(std::function<void(bool)> rewardedCallback, std::function<void()> closedCallback) {
    if (isRewardedVideoShowing) return;
    if (!isRewardedVideoReady) {
        if (closedCallback) closedCallback();
        return;
    }
    if (LoadingEvent) LoadingEvent->Raise(true);
    rewardedVideoCallback = std::move(rewardedCallback);
    rewardedVideoClosedCallback = std::move(closedCallback);
    // All flags are set before the SDK is called, so a failure reported during that call is not
    // wiped out.
    isRewardedVideoReady = false;
    isRewardedVideoShowing = true;
    isRewardedCallbackReturn = false;
    // A failure of an earlier show (a late expiry, a judged time-out) must not fail this one.
    isRewardedFailedToDisplay = false;
    resumedAt_ = -1;
    // One watcher at a time, since the flags and the two stored callbacks belong to the latest
    // show.
    if (watching_) StopRoutine(watching_);
    watching_ = {};
    AdMediation::Get().ShowRewardedVideo(FirstUnit());
    if (gameObject()->activeInHierarchy()) watching_ = StartRoutine(WatchRewardedVideo());
}

// Waits for the close, runs the closed callback, then waits for the reward. A close at second 10
// with a reward at 12 gives true; with none by 13 it gives false. A reported failure ends the
// second wait at once and outweighs a reward that also came.
engine::Routine MopubMediation::WatchRewardedVideo() {
    while (isRewardedVideoShowing) {
        if (resumedAt_ >= 0 && RealNow() - resumedAt_ >= CLOSE_AFTER_RESUME_SECONDS) {
            Logger::Error("the video did not report its close after the app came back: treated as closed", TAG);
            isRewardedVideoShowing = false;
            break;
        }
        co_await engine::NextFrame{};
    }
    if (auto closed = std::move(rewardedVideoClosedCallback)) {
        // Cleared by hand, because a moved-from std::function is not guaranteed to be empty.
        rewardedVideoClosedCallback = nullptr;
        closed();
    }
    const double graceEnd = RealNow() + REWARD_GRACE_SECONDS;
    while (!isRewardedCallbackReturn && !isRewardedFailedToDisplay) {
        if (RealNow() >= graceEnd) {
            isRewardedFailedToDisplay = true;
            break;
        }
        co_await engine::NextFrame{};
    }
    if (LoadingEvent) LoadingEvent->Raise(false);
    const bool success = !isRewardedFailedToDisplay;
    auto result = std::move(rewardedVideoCallback);
    rewardedVideoCallback = nullptr;
    // Cleared before the result callback: IsShowInProgress is then false, and a show started from
    // the callback does not stop this routine before its last step.
    watching_ = {};
    isRewardedFailedToDisplay = false;
    if (result) result(success);
    LoadRewardedVideo();
}

// Only sets flags: the watcher sees them on a later frame and reports false without the grace
// time.
void MopubMediation::OnRewardedVideoFailedToPlayEvent(const std::string& adUnitId, const std::string& error) {
    Logger::Error(adUnitId + " - " + error, TAG);
    isRewardedFailedToDisplay = true;
    isRewardedVideoShowing = false;
}

void MopubMediation::OnRewardedVideoExpiredEvent(const std::string&) {
    if (!IsShowInProgress()) {
        // The kept video is gone: no button may offer it, and another one is fetched.
        isRewardedVideoReady = false;
        LoadRewardedVideo();
        return;
    }
    isRewardedFailedToDisplay = true;
    isRewardedVideoShowing = false;
}

void MopubMediation::OnRewardedVideoAdClosed(const std::string& adUnitId) {
    TrackingManager::SendEvent("closed_rewarded_video", adUnitId);
    isRewardedVideoShowing = false;
}

// May arrive before or after the close. The flag stays set until the next show clears it, so the
// order does not matter to the watcher.
void MopubMediation::OnRewardedVideoAdRewarded(const std::string&, const std::string&, float) {
    TrackingManager::SendEvent("video_reward_received");
    isRewardedCallbackReturn = true;
}

void MopubMediation::OnRewardedVideoAdClicked(const std::string& adUnitId) {
    TrackingManager::SendEvent("clicked_rewarded_video", adUnitId);
}

void MopubMediation::OnImpressionTrackedEvent(const std::string& adUnitId, const AdImpressionData& data) {
    if (adUnitId == FirstUnit()) {
        TrackingManager::SendEvent("impression_rewarded_video", SecondsComponent(rvReqTimer), std::to_string(rvCount));
        // Raised after the event, so the first video is tracked as "0". The higher count also
        // makes the next LoadRewardedVideo restart the timer.
        ++rvCount;
    }
    // The count above is kept even without impression data; just the revenue record is skipped.
    if (data.IsEmpty()) return;
    TrackingImpressionEvent e;
    e.adUnitId = adUnitId;
    e.adUnitName = data.adUnitName;
    e.adUnit = data.adFormat;
    e.currency = data.currency;
    e.adNetwork = data.networkName;
    e.placement = data.networkPlacementId;
    e.precision = data.precision;
    // An absent revenue is sent as 0 and an absent priority as -1.
    e.revenue = data.publisherRevenue.value_or(0);
    e.adgroupPriority = data.adGroupPriority.value_or(-1);
    e.country = Lower(data.country);
    e.impressions = 1;
    e.date = "";
    e.timestamp = static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    auto& device = Quillfen::SDK::DeviceInfo::Instance();
    e.advertisingId = device.AdvertisingID();  // "" while ad tracking is limited
    e.advertisingIdType = "";
    e.userId = device.QFUID();
    e.mediation = "mopub";
    e.platform = "android";
    e.bundleId = Quillfen::SDK::QuillfenSDK::Platform().ApplicationIdentifier();
    if (auto& o = TheImpressionObserver()) o(e);
    TrackingManager::SendImpressionData(e);
}

// The first callback of an owner stays: registering again changes nothing until the owner
// unregisters.
void MopubMediation::RegisterRewardedLoadedCallback(const void* owner, std::function<void()> cb) {
    for (auto& c : loadedCallbacks_)
        if (c.owner == owner) return;
    loadedCallbacks_.push_back({owner, std::move(cb)});
}

void MopubMediation::UnRegisterRewardedLoadedCallback(const void* owner) {
    std::erase_if(loadedCallbacks_, [owner](const LoadedCallback& c) { return c.owner == owner; });
}

void MopubMediation::OnApplicationPause(bool paused) {
    isAppPaused = paused;
    // Back from the video's pause: its close must follow within a few seconds.
    if (!paused && isRewardedVideoShowing) resumedAt_ = RealNow();
}

}  // namespace Marrowick
