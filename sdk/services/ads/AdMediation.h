#pragma once
// The ad-mediation SDK as the game sees it: start it, load adapters for the rewarded
// units, request and show a rewarded video, and hear its notifications. Every
// notification reaches the listener on the main thread, through engine::MainThreadQueue
// (also when an implementation answers from a thread of its own), so a listener is
// never called inside one of these calls.
//
//   AdMediation::Get().Subscribe(listener);      // a shared AdMediationListener
//   AdMediation::Get().InitializeSdk(units);      // -> listener->sdkInitialized()
//   AdMediation::Get().RequestRewardedVideo(units[0]);
//
// The local implementation plays a full-screen stand-in "video" drawn with the engine's
// UI: an animated placeholder with a countdown and a close button that appears at its
// end; the app is paused (and its sound with it) while it plays. A script makes it
// answer as a test needs (see AdScript).
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Quillfen::SDK {

// What the SDK reports with an impression; every field may be missing.
struct AdImpressionData {
    std::string adUnitName, adFormat, currency;
    std::optional<double> publisherRevenue;
    std::optional<int> adGroupPriority;
    std::string country, precision, networkName, networkPlacementId;
    bool IsEmpty() const {
        return adUnitName.empty() && adFormat.empty() && currency.empty() && !publisherRevenue && !adGroupPriority &&
               country.empty() && precision.empty() && networkName.empty() && networkPlacementId.empty();
    }
};

// The notifications; empty members are not called.
struct AdMediationListener {
    std::function<void()> sdkInitialized;
    std::function<void(const std::string& adUnitId)> rewardedLoaded;
    std::function<void(const std::string& adUnitId, const std::string& error)> rewardedLoadFailed;
    std::function<void(const std::string& adUnitId, const std::string& error)> rewardedFailedToPlay;
    std::function<void(const std::string& adUnitId)> rewardedExpired;
    std::function<void(const std::string& adUnitId)> rewardedClosed;
    std::function<void(const std::string& adUnitId, const std::string& item, float amount)> rewardedReceived;
    std::function<void(const std::string& adUnitId)> rewardedClicked;
    std::function<void(const std::string& adUnitId, const AdImpressionData& data)> impressionTracked;
};

class IAdMediation {
public:
    virtual ~IAdMediation() = default;
    // Held weakly: a listener that is gone hears nothing.
    virtual void Subscribe(std::shared_ptr<AdMediationListener> listener) = 0;
    // sdkInitialized when done.
    virtual void InitializeSdk(const std::vector<std::string>& rewardedUnits) = 0;
    virtual void LoadPluginsForAdUnits(const std::vector<std::string>& rewardedUnits) = 0;
    // rewardedLoaded or rewardedLoadFailed later.
    virtual void RequestRewardedVideo(const std::string& adUnitId) = 0;
    // closed / reward / failure notifications later.
    virtual void ShowRewardedVideo(const std::string& adUnitId) = 0;
};

class AdMediation {
public:
    // The local implementation unless another was set.
    static IAdMediation& Get();
    static void Set(std::unique_ptr<IAdMediation> sdk);  // null: back to a fresh local one
};

// ---- The local stand-in ----

// One answer to a load request.
struct ScriptedLoad {
    bool ok = true;
    double delay = 1;               // seconds until the answer
    std::string error = "NO_FILL";  // for a failed load
    double expireAfter = -1;        // a loaded video expires that many seconds later (< 0: never)
};

// How one show goes.
struct ScriptedShow {
    enum class Reward { BeforeClose, AfterClose, Never };
    Reward reward = Reward::BeforeClose;
    double rewardDelay = 0;      // AfterClose: seconds after the close
    double playSeconds = 5;      // length of the video; the close button appears at its end
    double closeAfter = -1;      // >= 0: the player leaves the video that many seconds in (early: no reward)
    bool autoClose = false;      // the close button is pressed as soon as it appears
    bool failToPlay = false;     // the video cannot play: failed-to-play, nothing shown
    double failAfter = -1;       // >= 0: playback breaks that many seconds in (failed-to-play, no close)
    bool closeNever = false;     // the video ends and the app resumes, but no closed notification
    bool impression = true;      // an impression is tracked when the video starts
    bool impressionData = true;  // false: the impression comes with entirely empty data
    std::optional<double> revenue = 0.0125;
    bool click = false;  // the player taps the video once
};

struct AdScript {
    double initDelay = 0;            // seconds until the SDK reports initialised
    bool initOnThread = false;       // that answer comes from a thread of the SDK's own
    std::deque<ScriptedLoad> loads;  // taken in order; when empty, defaultLoad
    std::deque<ScriptedShow> shows;  // taken in order; when empty, defaultShow
    ScriptedLoad defaultLoad;
    ScriptedShow defaultShow;
};

// Times run on the engine's real time (the virtual clock in tests), not on the scaled game time.
class LocalAdMediation : public IAdMediation {
public:
    static constexpr const char* TAG = "[AdMediation]";
    static constexpr const char* SCREEN_NAME = "RewardedVideoScreen";
    static constexpr const char* CLOSE_BUTTON = "RewardedVideoScreen/Close";

    LocalAdMediation() = default;
    explicit LocalAdMediation(AdScript script) : script_(std::move(script)) {}
    ~LocalAdMediation() override;

    void Subscribe(std::shared_ptr<AdMediationListener> listener) override;
    void InitializeSdk(const std::vector<std::string>& rewardedUnits) override;
    void LoadPluginsForAdUnits(const std::vector<std::string>& rewardedUnits) override;
    void RequestRewardedVideo(const std::string& adUnitId) override;
    void ShowRewardedVideo(const std::string& adUnitId) override;

    AdScript& script() { return script_; }
    // What the game asked, in order ("init", "plugins", "request <unit>", "show <unit>").
    const std::vector<std::string>& calls() const { return calls_; }
    bool IsVideoOnScreen() const;

    // Called by the stand-in's own clock object, once a frame.
    void Tick(double now);
    // The close button.
    void OnCloseButton();

private:
    struct Timer {
        double at;
        std::function<void()> fn;
        int tag;  // which video it belongs to (0: none)
    };
    void After(double seconds, std::function<void()> fn, int tag = 0);
    void CancelTag(int tag);
    void Post(std::function<void(AdMediationListener&)> fn);
    double Now() const;
    void EnsureClock();
    void StartVideo(const std::string& unit, ScriptedShow show);
    void EndVideo(bool sendClose);
    void SetAppPaused(bool paused);
    void BuildScreen();
    void DestroyScreen();

    AdScript script_;
    std::weak_ptr<AdMediationListener> listener_;
    std::vector<std::string> calls_;
    std::vector<Timer> timers_;
    std::vector<std::thread> threads_;
    bool loaded_ = false;
    int loadTag_ = 0;
    int nextTag_ = 1;
    // The video on screen.
    struct Video {
        int tag = 0;
        std::string unit;
        ScriptedShow show;
        double startedAt = 0;
        bool rewarded = false;
        bool closeShown = false;
    };
    std::optional<Video> video_;
    bool appPaused_ = false;
};

}  // namespace Quillfen::SDK
