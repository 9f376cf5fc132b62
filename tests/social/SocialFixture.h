/*
 * Gives each test its own engine with an FBManager whose network answers only when the test says
 * so. SetUp installs the clock, network and tracking hooks, registers the event channels, builds
 * FBManager on them and then attaches the listeners. Tests log in, answer queries and step frames,
 * and read the results from the counters and logs kept here. The hooks are global, so TearDown has
 * to undo them before the next test.
 */
#pragma once
// A bare engine with the social channels, FBManager on a scripted network, a pinned wall clock
// and the tracking events sent.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "boot/GameRuntime.h"
#include "engine/app/Application.h"
#include "core/events/Channels.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WebRequest.h"
#include "sdk/services/social/FakeSocialNetwork.h"
#include "services/TrackingManager.h"
#include "social/FBManager.h"

namespace socialtest {

using namespace Marrowick;
using Quillfen::Social::AccessToken;
using Quillfen::Social::FakeSocialNetwork;

struct BasicCount : BasicEventListener {
    int count = 0;
    void OnEventRaised() override { ++count; }
};
// Keeps each raised value in order, so a test can check both what was sent and how often.
struct StringLog : GameEventListenerBase<std::string> {
    std::vector<std::string> values;
    void OnEventRaised(std::string v) override { values.push_back(v); }
};

// {"id":..,"name":..,"picture":{"data":{"url":..}}}
inline nlohmann::json User(const std::string& id, const std::string& name, const std::string& url = "") {
    return {{"id", id}, {"name", name}, {"picture", {{"data", {{"url", url}}}}}};
}
inline std::string FriendsPage(const std::vector<nlohmann::json>& users, const std::string& next = "") {
    nlohmann::json j = {{"data", users}};
    // The paging block is written only when there is a next page; without a url the page reads as
    // the last one.
    if (!next.empty()) j["paging"] = {{"next", next}};
    return j.dump();
}

class SocialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A function-local static is initialized once per process, so the types are registered by
        // the first test and later ones skip it.
        static bool registered = [] {
            engine::RegisterEngineComponents();
            RegisterGameTypes();
            return true;
        }();
        (void)registered;
        // The clock is set before FBManager exists, so token expiry and day checks start from the
        // same moment in every run.
        engine::WallClock::Set(engine::WallClock::TimePoint{std::chrono::seconds{1798027200}});
        net = std::make_shared<FakeSocialNetwork>();
        Quillfen::Social::SetNetwork(net);
        // The observer captures this fixture, so it must be removed in TearDown before the fixture
        // is destroyed. An event without a value is logged as its name alone, one with a value as
        // "name=value".
        TrackingManager::SetObserver([this](const std::string& n, const std::string& v, const std::string&) {
            tracked.push_back(v.empty() ? n : n + "=" + v);
        });
        // The channels come before the FBManager template, whose fields refer to them by name.
        for (const char* name :
             {"LoginSuccessEvent", "LogoutSuccessEvent", "SynchronizeDataEvent", "GiftCountChangeEvent"})
            eng.assets().Register({{"name", name}, {"type", "BasicEvent"}});
        eng.assets().Register({{"name", "FriendsInvitedResponseEvent"}, {"type", "StringEvent"}});
        engine::GameObject* go = engine::Template::Instantiate(
            {{"name", "FB"},
             {"components",
              {{{"type", "FBManager"},
                {"fields",
                 {{"LoginSuccessEvent", "LoginSuccessEvent"},
                  {"LogoutSuccessEvent", "LogoutSuccessEvent"},
                  {"SynchronizeDataEvent", "SynchronizeDataEvent"},
                  {"FriendsInvitedResponseEvent", "FriendsInvitedResponseEvent"}}}}}}});
        ASSERT_NE(go, nullptr);
        fb = go->GetComponent<FBManager>();
        ASSERT_NE(fb, nullptr);
        eng.assets().Get<BasicEvent>("LoginSuccessEvent")->RegisterListener(&logins);
        eng.assets().Get<BasicEvent>("LogoutSuccessEvent")->RegisterListener(&logouts);
        eng.assets().Get<BasicEvent>("SynchronizeDataEvent")->RegisterListener(&syncs);
        eng.assets().Get<StringEvent>("FriendsInvitedResponseEvent")->RegisterListener(&invited);
    }
    // The listeners are members of this fixture and are taken off their channels while the engine
    // still holds them; the global hooks are reset after that.
    void TearDown() override {
        eng.assets().Get<BasicEvent>("LoginSuccessEvent")->UnregisterListener(&logins);
        eng.assets().Get<BasicEvent>("LogoutSuccessEvent")->UnregisterListener(&logouts);
        eng.assets().Get<BasicEvent>("SynchronizeDataEvent")->UnregisterListener(&syncs);
        eng.assets().Get<StringEvent>("FriendsInvitedResponseEvent")->UnregisterListener(&invited);
        TrackingManager::SetObserver({});
        Quillfen::Social::SetNetwork(nullptr);
        engine::WallClock::Reset();
        engine::Preferences::CloseInstance();
    }

    // Expiry counts from the engine's wall clock, not the system's, so advancing that clock by
    // more than two hours outdates a default token.
    static AccessToken Token(const std::string& user, std::chrono::seconds life = std::chrono::hours(2)) {
        return {"tok-" + user, user, engine::WallClock::Now() + life};
    }
    // Logs `user` in interactively and answers the profile read.
    void LogIn(const std::string& user, const std::string& name) {
        // The token must be in place before the request, because the fake network hands it out as
        // the login's result.
        net->loginGives = Token(user);
        fb->onFacebookLoginRequest();
        ASSERT_FALSE(net->pendingGraph.empty());
        // Confirms that the login's newest query is the profile read, so the user record below is
        // not given to some other request.
        ASSERT_EQ(net->pendingGraph.back().query, FBManager::ME_QUERY);
        ASSERT_TRUE(net->AnswerOk(User(user, name).dump()));
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Web requests are polled before the frame, so an answer that has arrived is delivered
            // ahead of that frame's updates. Sixty steps make one second of engine time.
            engine::WebRequestManager::Instance().Poll();
            eng.Step(1.0f / 60);
        }
    }

    // Members are built in order and destroyed in reverse, so the temporary data roots exist
    // before the engine and outlive it.
    engine::ScopedDataRoots roots;
    engine::Engine eng;
    std::shared_ptr<FakeSocialNetwork> net;
    FBManager* fb = nullptr;
    BasicCount logins, logouts, syncs;
    StringLog invited;
    std::vector<std::string> tracked;
};

}  // namespace socialtest
