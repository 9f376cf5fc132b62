/*
 * Plays the part of an ad-mediation SDK inside the process: scripted answers decide how each load
 * and show goes, and a UI screen stands in for the video. Requests queue timed callbacks in
 * timers_; a clock object calls Tick each frame, and due callbacks change the state and hand
 * notifications to the main-thread queue. A show needs a finished load and uses it up; StartVideo
 * then pauses the app, builds the screen and schedules the ending, which EndVideo carries out. The
 * clock and screen objects are process-wide, so successive instances share them.
 */
#include "sdk/services/ads/AdMediation.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"

namespace Quillfen::SDK {

namespace {

// Built on first use. The instance it holds lives until Set replaces it or the process exits.
std::unique_ptr<IAdMediation>& Current() {
    static std::unique_ptr<IAdMediation> sdk;
    return sdk;
}

// Steps the stand-in once a frame and animates its video.
class AdStandInClock : public engine::Behaviour {
public:
    // Not owned. EnsureClock points it at the instance that last scheduled a timer, and that
    // instance's destructor clears it.
    LocalAdMediation* owner = nullptr;
    void Update() override {
        if (owner) owner->Tick(engine::Time::realtimeSinceStartupAsDouble());
    }
};

// The moving placeholder and the countdown of the video on screen.
class AdVideoView : public engine::Behaviour {
public:
    LocalAdMediation* owner = nullptr;
    // BuildScreen fills these from named children; a part that was not found stays empty and
    // Update skips it.
    engine::Ref<engine::RectTransform> block;
    engine::Ref<engine::UIImage> blockImage, progress;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::GameObject> close;
    // Seconds of real time, so a scaled or stopped game time does not slow the video.
    double startedAt = 0, length = 5;
    void Update() override {
        // The back key closes the video once its close button shows, as on a phone.
        if (owner && engine::Input::BackPressed()) owner->OnCloseButton();
        const double t = engine::Time::realtimeSinceStartupAsDouble() - startedAt;
        const double left = std::max(0.0, length - t);
        // Rounded up, so the text goes empty only at the very end: with length 5 and t 3.2, left
        // is 1.8 and the countdown shows 2.
        if (countdown) countdown->SetText(left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : "");
        // At t 3.2 of 5 the bar is 0.64 full. A zero length counts as finished, which avoids a
        // division by zero.
        if (progress) progress->fillAmount = static_cast<float>(length > 0 ? std::min(1.0, t / length) : 1.0);
        // The swing keeps the 220-unit block inside the 900 by 560 stage: 300 + 110 = 410 stays
        // under 450, and 140 + 110 = 250 under 280.
        if (block)
            block->SetAnchoredPosition(
                {static_cast<float>(300 * std::sin(t * 2.1)), static_cast<float>(140 * std::sin(t * 3.3))});
        if (blockImage) {
            // Runs from 0 to 1 every 4 seconds. The three sines below sit about a third of a turn
            // apart, so the hue cycles without a visible jump at the wrap.
            const float h = static_cast<float>(std::fmod(t * 0.25, 1.0));
            blockImage->color = engine::Color{0.5f + 0.5f * std::sin(6.283f * h),
                                              0.5f + 0.5f * std::sin(6.283f * (h + 0.33f)),
                                              0.5f + 0.5f * std::sin(6.283f * (h + 0.66f)), 1};
        }
    }
};

// Never destroyed: the stand-in itself lives in a static that may go after them at exit, and
// its destructor still reads both.
engine::Ref<engine::GameObject>& ClockObject() {
    static auto* go = new engine::Ref<engine::GameObject>();
    return *go;
}
// Holds the current video screen: set at the end of BuildScreen, emptied by DestroyScreen.
engine::Ref<engine::GameObject>& ScreenObject() {
    static auto* go = new engine::Ref<engine::GameObject>();
    return *go;
}

nlohmann::json Rect(std::initializer_list<float> anchorMin, std::initializer_list<float> anchorMax,
                    std::initializer_list<float> pos, std::initializer_list<float> size) {
    return {{"type", "RectTransform"}, {"anchorMin", anchorMin},  {"anchorMax", anchorMax},
            {"pivot", {0.5, 0.5}},     {"anchoredPosition", pos}, {"sizeDelta", size}};
}

nlohmann::json TextObject(const std::string& name, const std::string& text, int size, nlohmann::json rect) {
    return {{"name", name},
            {"layer", 5},
            {"transform", std::move(rect)},
            {"components",
             {{{"type", "Text"},
               {"fields",
                {{"text", text},
                 {"fontSize", size},
                 {"color", "#FFFFFF"},
                 {"bold", true},
                 {"alignment", 4},
                 {"raycastTarget", false}}}}}}};
}

}  // namespace

// Creates the local implementation lazily, also after Set(nullptr). The reference is valid only
// until the next Set, so callers should not keep it.
IAdMediation& AdMediation::Get() {
    auto& sdk = Current();
    if (!sdk) sdk = std::make_unique<LocalAdMediation>();
    return *sdk;
}

// The replaced instance is destroyed here, which runs its full teardown, including a resume of the
// app if its video was up.
void AdMediation::Set(std::unique_ptr<IAdMediation> sdk) { Current() = std::move(sdk); }

// Joining comes first, so destruction waits for an init thread that is still sleeping. The shared
// clock is released only if it still points here, since a newer instance may have claimed it. With
// a video up the app must be resumed now, because its timers die with this object.
LocalAdMediation::~LocalAdMediation() {
    for (auto& t : threads_)
        if (t.joinable()) t.join();
    if (auto* clock = ClockObject() ? ClockObject()->GetComponent<AdStandInClock>() : nullptr)
        if (clock->owner == this) clock->owner = nullptr;
    if (video_) {
        if (auto* view = ScreenObject() ? ScreenObject()->GetComponent<AdVideoView>() : nullptr) view->owner = nullptr;
        if (appPaused_) SetAppPaused(false);
        DestroyScreen();
    }
}

double LocalAdMediation::Now() const { return engine::Time::realtimeSinceStartupAsDouble(); }

// Retargets the one shared clock to this instance, so only the latest caller is ticked. Without an
// engine nothing is created; timers then wait until a later call finds one or Tick is called
// directly.
void LocalAdMediation::EnsureClock() {
    if (!engine::Engine::Current()) return;
    if (!ClockObject()) {
        engine::GameObject* go = engine::GameObject::Create("AdMediationStandIn");
        engine::Object::DontDestroyOnLoad(go);
        go->AddComponent<AdStandInClock>();
        ClockObject() = engine::Ref<engine::GameObject>(go);
    }
    ClockObject()->GetComponent<AdStandInClock>()->owner = this;
}

// A negative delay is clamped to 0 and falls due at the next Tick. Callbacks may capture this
// because timers_ belongs to the object. Tag 0 is never cancelled when a video ends, as video tags
// start at 1.
void LocalAdMediation::After(double seconds, std::function<void()> fn, int tag) {
    EnsureClock();
    timers_.push_back({Now() + std::max(0.0, seconds), std::move(fn), tag});
}

// Reaches only timers still in timers_; those Tick has already moved to its due list run
// regardless.
void LocalAdMediation::CancelTag(int tag) {
    std::erase_if(timers_, [tag](const Timer& t) { return t.tag == tag; });
}

// Binds the notification to the listener subscribed at this moment, and checks that it is still
// alive only when the queue runs it. The callback runs later, so it must carry its own copies of
// unit and data.
void LocalAdMediation::Post(std::function<void(AdMediationListener&)> fn) {
    std::weak_ptr<AdMediationListener> weak = listener_;
    engine::MainThreadQueue::Post([weak, fn = std::move(fn)] {
        if (auto l = weak.lock()) fn(*l);
    });
}

void LocalAdMediation::Tick(double now) {
    // Due timers run in time order; one may add more (they wait for the next frame).
    std::vector<Timer> due;
    // Due timers leave timers_ before one of them runs, because a callback may add or erase
    // entries through After or EndVideo, which would invalidate this iteration.
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->at <= now) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    // timers_ is in scheduling order, not due order: entries due at 9.8 and 9.5 run as 9.5, then
    // 9.8. The stable sort keeps equal times in the order they were added.
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.at < b.at; });
    for (auto& t : due) t.fn();
}

// One listener at a time: a second call replaces the first, though notifications already posted
// still go to the old one.
void LocalAdMediation::Subscribe(std::shared_ptr<AdMediationListener> listener) { listener_ = listener; }

void LocalAdMediation::InitializeSdk(const std::vector<std::string>&) {
    calls_.push_back("init");
    // A new run of the game (tests run several in one process): nothing of the last one is pending.
    timers_.clear();
    loaded_ = false;
    // Taken down directly rather than through EndVideo, so the old video sends neither a close nor
    // a reward into the new run.
    if (video_) {
        DestroyScreen();
        video_.reset();
    }
    appPaused_ = false;
    auto done = [](AdMediationListener& l) {
        if (l.sdkInitialized) l.sdkInitialized();
    };
    if (script_.initOnThread) {
        // The answer comes from the SDK's own thread, as a real SDK's does.
        std::weak_ptr<AdMediationListener> weak = listener_;
        const double delay = script_.initDelay;
        // Captures copies and the weak listener but not this, so the thread touches no member. The
        // listener is fixed at the call, so Subscribe has to come before InitializeSdk.
        threads_.emplace_back([weak, delay, done] {
            std::this_thread::sleep_for(std::chrono::duration<double>(delay));
            engine::MainThreadQueue::Post([weak, done] {
                if (auto l = weak.lock()) done(*l);
            });
        });
        return;
    }
    // Here the listener is looked up when the timer fires, so one subscribed during the delay
    // still hears the answer.
    After(script_.initDelay, [this, done] { Post(done); });
}

void LocalAdMediation::LoadPluginsForAdUnits(const std::vector<std::string>& units) {
    std::string line = "plugins";
    // Units "a" and "b" are logged as "plugins a b".
    for (const auto& u : units) line += " " + u;
    calls_.push_back(line);
}

void LocalAdMediation::RequestRewardedVideo(const std::string& unit) {
    calls_.push_back("request " + unit);
    ScriptedLoad load = script_.defaultLoad;
    if (!script_.loads.empty()) {
        load = script_.loads.front();
        script_.loads.pop_front();
    }
    // Identifies this load for its expiry check. Loads and videos draw from the same counter, so
    // their numbers never coincide.
    const int tag = nextTag_++;
    // Scheduled without the tag, so a video that ends in the meantime does not cancel a load under
    // way.
    After(load.delay, [this, unit, load, tag] {
        if (!load.ok) {
            // A failed request also drops a video that an earlier request had made ready.
            loaded_ = false;
            Post([unit, error = load.error](AdMediationListener& l) {
                if (l.rewardedLoadFailed) l.rewardedLoadFailed(unit, error);
            });
            return;
        }
        loaded_ = true;
        loadTag_ = tag;
        Post([unit](AdMediationListener& l) {
            if (l.rewardedLoaded) l.rewardedLoaded(unit);
        });
        // The tag stops an old expiry from hitting a newer load: if load 1 was shown and load 2 is
        // now ready, load 1's timer finds loadTag_ 2 and does nothing.
        if (load.expireAfter >= 0)
            After(load.expireAfter, [this, unit, tag] {
                // Only a video still waiting expires; one on screen ends through its show.
                if (!loaded_ || loadTag_ != tag || video_) return;
                loaded_ = false;
                Post([unit](AdMediationListener& l) {
                    if (l.rewardedExpired) l.rewardedExpired(unit);
                });
            });
    });
}

bool LocalAdMediation::IsVideoOnScreen() const { return video_.has_value(); }

void LocalAdMediation::ShowRewardedVideo(const std::string& unit) {
    calls_.push_back("show " + unit);
    // The scripted entry is consumed before the checks below, so a refused show uses one up too.
    ScriptedShow show = script_.defaultShow;
    if (!script_.shows.empty()) {
        show = script_.shows.front();
        script_.shows.pop_front();
    }
    if (video_) {
        engine::Log::Warning(std::string(TAG) + " a video is already on screen");
        return;
    }
    if (!loaded_ || show.failToPlay) {
        // Must read loaded_ before it is cleared. A show without a load reports AD_NOT_READY even
        // if the script also says failToPlay.
        const std::string error = loaded_ ? "VIDEO_PLAYBACK_ERROR" : "AD_NOT_READY";
        loaded_ = false;
        Post([unit, error](AdMediationListener& l) {
            if (l.rewardedFailedToPlay) l.rewardedFailedToPlay(unit, error);
        });
        return;
    }
    loaded_ = false;
    StartVideo(unit, show);
}

void LocalAdMediation::SetAppPaused(bool paused) {
    // Pause and resume go out only on a change, so repeated calls cannot send the game two pauses
    // in a row.
    if (appPaused_ == paused) return;
    appPaused_ = paused;
    if (engine::AudioSystem* audio = engine::ActiveAudioSystem()) {
        if (paused) audio->PauseAll();
        else audio->ResumeAll();
    }
    if (engine::Engine* e = engine::Engine::Current()) e->SendApplicationPause(paused);
}

// Schedules exactly one ending: failAfter wins over closeAfter, and either one replaces the normal
// end. The timers carry the video's tag so that EndVideo can drop those left over.
void LocalAdMediation::StartVideo(const std::string& unit, ScriptedShow show) {
    Video v;
    v.tag = nextTag_++;
    v.unit = unit;
    v.show = show;
    v.startedAt = Now();
    // Must be set before BuildScreen, which reads the start time and length from it.
    video_ = v;
    // The game is paused under the video, as under a phone's ad activity: the pause
    // notification, its sound held, every tap and the back key taken by the video.
    SetAppPaused(true);
    BuildScreen();
    const int tag = v.tag;
    if (show.impression) {
        AdImpressionData data;
        if (show.impressionData) {
            data.adUnitName = "Rewarded Video";
            data.adFormat = "Rewarded Video";
            data.currency = "USD";
            data.publisherRevenue = show.revenue;
            data.adGroupPriority = 2;
            data.country = "DE";
            // Tests whether a revenue is present, not its amount: 0.0 still gives
            // "publisher_defined".
            data.precision = show.revenue ? "publisher_defined" : "";
            data.networkName = "standin_network";
            data.networkPlacementId = "standin_placement_1";
        }
        Post([unit, data](AdMediationListener& l) {
            if (l.impressionTracked) l.impressionTracked(unit, data);
        });
    }
    // The tap comes half-way, at 2.5 s of a 5 s video. If the player leaves at 2 s, EndVideo
    // cancels it and no click is reported.
    if (show.click)
        After(
            show.playSeconds / 2,
            [this, unit] {
                Post([unit](AdMediationListener& l) {
                    if (l.rewardedClicked) l.rewardedClicked(unit);
                });
            },
            tag);
    if (show.failAfter >= 0) {
        After(
            show.failAfter,
            [this, unit] {
                EndVideo(false);
                Post([unit](AdMediationListener& l) {
                    if (l.rewardedFailedToPlay) l.rewardedFailedToPlay(unit, "VIDEO_PLAYBACK_ERROR");
                });
            },
            tag);
        return;
    }
    // With playSeconds 5, closeAfter 2 ends the video at 2 s without a reward, while closeAfter 7
    // is ignored and the video plays through.
    if (show.closeAfter >= 0 && show.closeAfter < show.playSeconds) {
        After(
            show.closeAfter, [this] { EndVideo(true); }, tag);
        return;
    }
    After(
        show.playSeconds,
        [this, unit, tag] {
            // CancelTag cannot stop a timer Tick has already taken out, so the callback checks
            // that its own video is still the one running.
            if (!video_ || video_->tag != tag) return;
            if (video_->show.reward == ScriptedShow::Reward::BeforeClose) {
                // Recorded so that EndVideo does not grant a second reward.
                video_->rewarded = true;
                Post([unit](AdMediationListener& l) {
                    if (l.rewardedReceived) l.rewardedReceived(unit, "Reward", 1);
                });
            }
            if (video_->show.closeNever) {
                // The video goes away and the app comes back, but the SDK never says so.
                EndVideo(false);
                return;
            }
            video_->closeShown = true;
            // The view is absent when no engine was there to build it; the video's state still
            // moves on.
            if (auto* view = ScreenObject() ? ScreenObject()->GetComponent<AdVideoView>() : nullptr)
                if (view->close) view->close->SetActive(true);
            if (video_->show.autoClose) EndVideo(true);
        },
        tag);
}

// Serves both the on-screen button and the back key; presses before the end of the video are
// ignored.
void LocalAdMediation::OnCloseButton() {
    if (video_ && video_->closeShown) EndVideo(true);
}

// Common exit for the scheduled endings and the close button. The app resumes at once, while the
// notifications wait in the queue, so listeners hear of the close after the resume.
void LocalAdMediation::EndVideo(bool sendClose) {
    if (!video_) return;
    // Copied because the reset below destroys the original, and the unit and script are still
    // needed.
    const Video v = *video_;
    video_.reset();
    CancelTag(v.tag);
    DestroyScreen();
    SetAppPaused(false);
    const bool early = (v.show.closeAfter >= 0 && v.show.closeAfter < v.show.playSeconds) || v.show.failAfter >= 0;
    if (sendClose)
        Post([unit = v.unit](AdMediationListener& l) {
            if (l.rewardedClosed) l.rewardedClosed(unit);
        });
    // Untagged, so it survives the end of the video. Even a rewardDelay of 0 waits for a later
    // Tick, which puts the reward behind the close. With closeNever the reward still arrives,
    // without a close before it.
    if (!early && !v.rewarded && v.show.reward == ScriptedShow::Reward::AfterClose)
        After(v.show.rewardDelay, [this, unit = v.unit] {
            Post([unit](AdMediationListener& l) {
                if (l.rewardedReceived) l.rewardedReceived(unit, "Reward", 1);
            });
        });
}

void LocalAdMediation::DestroyScreen() {
    if (ScreenObject()) engine::Object::Destroy(ScreenObject().Get());
    ScreenObject().Reset();
}

void LocalAdMediation::BuildScreen() {
    if (!engine::Engine::Current()) return;
    DestroyScreen();
    // nlohmann::json turns a braced list into an object when each element is a pair starting with
    // a string, and otherwise into an array. The extra brace layers around single components and
    // children below therefore matter.
    const nlohmann::json stretch = {{"type", "RectTransform"}, {"stretch", true}};
    // Starts inactive; the timer for the end of play switches it on.
    const nlohmann::json closeButton = {
        {"name", "Close"},
        {"layer", 5},
        {"active", false},
        {"transform", Rect({1, 1}, {1, 1}, {-110, -110}, {150, 150})},
        {"components",
         {{{"type", "Image"}, {"fields", {{"color", "#F4F4F4"}, {"raycastTarget", true}}}}, {{"type", "Button"}}}},
        {"children",
         {{{"name", "Label"},
           {"layer", 5},
           {"transform", stretch},
           {"components",
            {{{"type", "Text"},
              {"fields",
               {{"text", "X"},
                {"fontSize", 80},
                {"color", "#202028"},
                {"bold", true},
                {"alignment", 4},
                {"raycastTarget", false}}}}}}}}}};
    // Only the backdrop and the close button are raycast targets. The names are looked up by path
    // further down, so renaming a child means changing its path too.
    const nlohmann::json desc = {
        {"name", SCREEN_NAME},
        {"layer", 5},
        {"transform", {{"type", "RectTransform"}}},
        {"components", {{{"type", "Canvas"}, {"fields", {{"sortingOrder", 1000}}}}}},
        {"children",
         {{{"name", "Backdrop"},
           {"layer", 5},
           {"transform", stretch},
           {"components", {{{"type", "Image"}, {"fields", {{"color", "#101018"}, {"raycastTarget", true}}}}}}},
          {{"name", "Stage"},
           {"layer", 5},
           {"transform", Rect({0.5, 0.5}, {0.5, 0.5}, {0, 80}, {900, 560})},
           {"components", {{{"type", "Image"}, {"fields", {{"color", "#2A2A40"}, {"raycastTarget", false}}}}}},
           {"children",
            {{{"name", "Block"},
              {"layer", 5},
              {"transform", Rect({0.5, 0.5}, {0.5, 0.5}, {0, 0}, {220, 220})},
              {"components", {{{"type", "Image"}, {"fields", {{"color", "#F2784B"}, {"raycastTarget", false}}}}}}}}}},
          TextObject("Title", "Rewarded video", 64, Rect({0.5, 1}, {0.5, 1}, {0, -260}, {1000, 120})),
          TextObject("Caption", "stand-in ad", 44, Rect({0.5, 0.5}, {0.5, 0.5}, {0, -280}, {1000, 80})),
          TextObject("Countdown", "", 140, Rect({0.5, 0}, {0.5, 0}, {0, 420}, {400, 200})),
          {{"name", "ProgressBack"},
           {"layer", 5},
           {"transform", Rect({0.5, 0}, {0.5, 0}, {0, 260}, {900, 30})},
           {"components", {{{"type", "Image"}, {"fields", {{"color", "#3A3A50"}, {"raycastTarget", false}}}}}},
           {"children",
            {{{"name", "Progress"},
              {"layer", 5},
              {"transform", stretch},
              {"components",
               {{{"type", "Image"},
                 {"fields",
                  {{"color", "#3BB273"}, {"raycastTarget", false}, {"type", 1}, {"fillMethod", 0}, {"fillAmount", 0}}}}}}}}}},
          closeButton}}};
    engine::GameObject* go = engine::Template::Instantiate(desc);
    if (!go) return;
    engine::Object::DontDestroyOnLoad(go);
    auto* view = go->AddComponent<AdVideoView>();
    // The view and the button callback hold this object by raw pointer, so the destructor clears
    // the view's owner and destroys the screen if a video is still up.
    view->owner = this;
    view->startedAt = video_ ? video_->startedAt : Now();
    view->length = video_ ? video_->show.playSeconds : 5;
    auto find = [go](const char* path) { return go->transform()->Find(path); };
    if (auto* t = find("Stage/Block")) {
        view->block = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(t));
        view->blockImage = engine::Ref<engine::UIImage>(t->gameObject()->GetComponent<engine::UIImage>());
    }
    if (auto* t = find("ProgressBack/Progress"))
        view->progress = engine::Ref<engine::UIImage>(t->gameObject()->GetComponent<engine::UIImage>());
    if (auto* t = find("Countdown"))
        view->countdown = engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>());
    if (auto* t = find("Close")) {
        view->close = engine::Ref<engine::GameObject>(t->gameObject());
        if (auto* b = t->gameObject()->GetComponent<engine::Button>())
            b->onClick.AddListener([this] { OnCloseButton(); });
    }
    // Fills in the countdown and bar before the first frame update; until then the template holds
    // an empty text and a bar at 0.
    view->Update();
    ScreenObject() = engine::Ref<engine::GameObject>(go);
}

}  // namespace Quillfen::SDK
