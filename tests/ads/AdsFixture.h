/*
 * Runs the rewarded-video mediation without the rest of the game and gives a test both of its
 * ends: the calls it makes to the SDK, and the notifications it receives through the listener it
 * subscribed. SetUp installs the fake SDK and the observers, then creates the component; Start
 * hands over the timing settings and reports the SDK as initialised. Time advances frame by frame
 * through Frames, which also drains the main-thread queue, so a test delivers a notification and
 * runs at least one frame before it checks the outcome. Tracked events, impression records and
 * loading raises pile up in the fixture's vectors in order of arrival.
 */
#pragma once
// The mediation on a bare engine with an ad SDK the test drives by hand: it records what
// the game asks and lets the test deliver each notification when it wants.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/MopubMediation.h"
#include "core/events/Channels.h"
#include "core/events/GameEvent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/MainThreadQueue.h"
#include "sdk/services/ads/AdMediation.h"
#include "services/Records.h"
#include "services/TrackingManager.h"

namespace adstest {

class HandDrivenAds : public Quillfen::SDK::IAdMediation {
public:
    struct Call {
        std::string what;
        double at;  // real seconds
    };
    std::vector<Call> calls;
    // Weak, so the fake does not keep its subscriber alive. L() dereferences the locked pointer
    // unchecked and so needs a subscriber that still exists.
    std::weak_ptr<Quillfen::SDK::AdMediationListener> listener;

    void Subscribe(std::shared_ptr<Quillfen::SDK::AdMediationListener> l) override { listener = l; }
    void InitializeSdk(const std::vector<std::string>&) override { Record("init"); }
    void LoadPluginsForAdUnits(const std::vector<std::string>&) override { Record("plugins"); }
    void RequestRewardedVideo(const std::string& unit) override { Record("request " + unit); }
    void ShowRewardedVideo(const std::string& unit) override { Record("show " + unit); }

    // Matches the whole recorded string, unit included: "request unit-1" counts, "request" alone
    // does not.
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& c : calls) n += c.what == what;
        return n;
    }
    Quillfen::SDK::AdMediationListener& L() { return *listener.lock(); }

private:
    void Record(const std::string& what) { calls.push_back({what, engine::Time::realtimeSinceStartupAsDouble()}); }
};

class MediationTest : public ::testing::Test {
protected:
    static constexpr const char* UNIT = "unit-1";

    void SetUp() override {
        auto owned = std::make_unique<HandDrivenAds>();
        // The raw pointer is taken before ownership moves to AdMediation; it is valid until
        // TearDown sets the mediation to null.
        ads = owned.get();
        Quillfen::SDK::AdMediation::Set(std::move(owned));
        Marrowick::TrackingManager::SetObserver([this](const std::string& n, const std::string& v, const std::string& l) {
            events.push_back({n, v, l});
        });
        Marrowick::MopubMediation::SetImpressionObserver(
            [this](const Quillfen::SDK::TrackingImpressionEvent& e) { impressions.push_back(e); });
        go = engine::GameObject::Create("Ads");
        loading = std::make_unique<Marrowick::BoolEvent>();
        mediation = go->AddComponent<Marrowick::MopubMediation>();
        mediation->androidRVAdUnit = {UNIT};
        mediation->LoadingEvent = loading.get();
        Marrowick::ListenAtRunTime<Marrowick::BoolEventListener>(mediation, loading.get(),
                                                                 [this](bool v) { loadingRaises.push_back(v); });
    }
    void TearDown() override {
        // The observers are static and capture this fixture, so they are cleared before it goes
        // away. The time scale, the wall clock and the queue are shared too and would leak into
        // the next test.
        Marrowick::TrackingManager::SetObserver(nullptr);
        Marrowick::MopubMediation::SetImpressionObserver(nullptr);
        engine::MainThreadQueue::Clear();
        engine::Time::SetTimeScale(1);
        engine::WallClock::Reset();
        Quillfen::SDK::AdMediation::Set(nullptr);
    }

    // Starts the SDK and reports it initialised; the first load follows `delayLoad` seconds later.
    void Start(int delayLoad = 0) {
        Marrowick::AdsFrequencyDef def;
        def.DelayLoadRV = delayLoad;
        mediation->SetAdsFrequency(&def);
        mediation->StartSdk();
        ads->L().sdkInitialized();
        Frames(1);
    }
    void Frames(int n, float dt = 1.0f / 30) {
        for (int i = 0; i < n; ++i) {
            // Step first, then Drain: what was queued before or during the step has been handled
            // when the frame ends.
            engine.Step(dt);
            engine::MainThreadQueue::Drain();
        }
    }
    // Adding 0.5 rounds to the nearest frame instead of cutting off: 0.5 s at 1/30 s is 15 frames
    // even if the division gives slightly less.
    void Seconds(double s, float dt = 1.0f / 30) { Frames(static_cast<int>(s / dt + 0.5), dt); }
    double Now() const { return engine::Time::realtimeSinceStartupAsDouble(); }
    void Loaded() {
        ads->L().rewardedLoaded(UNIT);
        Frames(1);
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.name == name;
        return n;
    }
    std::string ValueOf(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return it->value;
        return "<none>";
    }
    std::string LevelOf(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return it->level;
        return "<none>";
    }

    struct Event {
        std::string name, value, level;
    };
    engine::Engine engine;
    HandDrivenAds* ads = nullptr;
    engine::GameObject* go = nullptr;
    Marrowick::MopubMediation* mediation = nullptr;
    std::unique_ptr<Marrowick::BoolEvent> loading;
    std::vector<bool> loadingRaises;
    std::vector<Event> events;
    std::vector<Quillfen::SDK::TrackingImpressionEvent> impressions;
};

}  // namespace adstest
