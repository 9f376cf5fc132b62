#pragma once
// Rewarded videos through the ad-mediation SDK: one video kept loaded, failed loads
// retried with the configuration's back-off, a show judged after its close, and every
// step tracked (with one revenue record per impression).
//
//   MopubMediation::Instance()->ShowRewardedVideo([](bool earned) { ... }, {});
//
// Judging a show: the reward may come up to REWARD_GRACE_SECONDS after the close, on the
// real clock (frame time stops and jumps with pauses); a play failure or an expiry makes
// it false. A show whose close never comes is treated as closed CLOSE_AFTER_RESUME_SECONDS
// after the app came back from the video.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "core/Singletons.h"
#include "core/events/Channels.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace Quillfen::SDK {
struct AdImpressionData;
struct AdMediationListener;
struct TrackingImpressionEvent;
}  // namespace Quillfen::SDK

namespace Marrowick {

class MopubMediation : public Quillfen::Utilities::SingletonPersistent<MopubMediation> {
public:
    static constexpr const char* TAG = "[MopubMediation]";
    static constexpr double DELAY_AFTER_INTERRUPT_TIMER = 3.0;
    static constexpr double REWARD_GRACE_SECONDS = 3.0;
    static constexpr double CLOSE_AFTER_RESUME_SECONDS = 5.0;

    std::vector<std::string> androidRVAdUnit;
    std::vector<std::string> _rewardedVideoAdUnits;
    BoolEvent* LoadingEvent = nullptr;
    AdsFrequencyDef AdsFrequency;
    std::string _loadedRVAdUnit;
    bool _isInitialized = false;
    engine::WallClock::TimePoint rvReqTimer{};
    int rvCount = 0;
    int lastRVCount = -1;
    bool isAppPaused = false;
    int rewardedRetryCount = 0;
    bool isRewardedVideoReady = false;
    bool isRewardedVideoShowing = false;
    bool isRewardedCallbackReturn = false;
    bool isRewardedFailedToDisplay = false;
    std::function<void(bool)> rewardedVideoCallback;
    std::function<void()> rewardedVideoClosedCallback;

    void OnDestroy() override;
    void OnApplicationPause(bool isPaused) override;

    // Boot: start the SDK; Initialize runs when it reports initialised.
    void StartSdk();
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    // Null is ignored. Zero fields take their defaults; negative times become 1 s.
    void SetAdsFrequency(const AdsFrequencyDef* def);
    void LoadRewardedVideo();
    bool IsRewardedVideoReady() const { return isRewardedVideoReady; }
    // A video is on screen or its result is still being judged.
    bool IsShowInProgress() const { return isRewardedVideoShowing || static_cast<bool>(watching_); }
    void ShowRewardedVideo(std::function<void(bool)> rewardedCallback, std::function<void()> closedCallback);

    // Callbacks run each time a video has loaded; one per owner.
    void RegisterRewardedLoadedCallback(const void* owner, std::function<void()> cb);
    void UnRegisterRewardedLoadedCallback(const void* owner);
    size_t LoadedCallbackCount() const { return loadedCallbacks_.size(); }

    // SDK notifications (on the main thread).
    void OnRewardedVideoLoaded(const std::string& adUnitId);
    void OnRewardedVideoAdLoadedFailed(const std::string& adUnitId, const std::string& error);
    void OnRewardedVideoFailedToPlayEvent(const std::string& adUnitId, const std::string& error);
    void OnRewardedVideoExpiredEvent(const std::string& adUnitId);
    void OnRewardedVideoAdClosed(const std::string& adUnitId);
    void OnRewardedVideoAdRewarded(const std::string& adUnitId, const std::string& item, float amount);
    void OnRewardedVideoAdClicked(const std::string& adUnitId);
    void OnImpressionTrackedEvent(const std::string& adUnitId, const Quillfen::SDK::AdImpressionData& impressionData);

    // Every impression record handed to tracking (tests watch it; empty: nobody watches).
    using ImpressionObserver = std::function<void(const Quillfen::SDK::TrackingImpressionEvent&)>;
    static void SetImpressionObserver(ImpressionObserver observer);

    // Delay before the next load after a failure (the retry count already raised).
    int RetryDelay();

private:
    std::string FirstUnit() const { return _rewardedVideoAdUnits.empty() ? "" : _rewardedVideoAdUnits.front(); }
    void ReloadWithDelay(double seconds);
    engine::Routine ReloadRVlWithDelay(double seconds);
    engine::Routine WatchRewardedVideo();

    struct LoadedCallback {
        const void* owner;
        std::function<void()> fn;
    };
    std::vector<LoadedCallback> loadedCallbacks_;
    std::shared_ptr<Quillfen::SDK::AdMediationListener> listener_;
    engine::RoutineHandle watching_;
    engine::RoutineHandle delayedLoad_;
    double resumedAt_ = -1;  // real time the app came back during the current show
    bool subscribed_ = false;
    bool sdkStarted_ = false;
};

}  // namespace Marrowick
