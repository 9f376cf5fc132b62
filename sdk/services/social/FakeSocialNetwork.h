#pragma once
// A scriptable social network for tests: every call is recorded, answers are held until the
// test releases them (in any order), the token and the login outcome are set by the test.
#include <deque>
#include <string>
#include <utility>

#include "sdk/services/social/SocialNetwork.h"

namespace Quillfen::Social {

class FakeSocialNetwork : public SocialNetwork {
public:
    struct PendingGraph {
        std::string query;
        std::function<void(GraphResult)> done;
    };

    // Scripted state.
    bool initialized = false;
    std::optional<AccessToken> token;       // logged in while set
    std::optional<AccessToken> loginGives;  // what the next login ends with (none: cancelled)
    bool holdInit = false;                  // Init answers only at FinishInit

    // Recorded calls.
    int initCalls = 0, activations = 0, logins = 0, logouts = 0;
    std::vector<std::string> graphQueries;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> appEvents;
    std::deque<PendingGraph> pendingGraph;
    std::deque<std::function<void(AppRequestResult)>> pendingAppRequests;

    void Init(std::function<void()> done) override {
        ++initCalls;
        initDone_ = std::move(done);
        if (!holdInit) FinishInit();
    }
    void FinishInit() {
        initialized = true;
        if (auto d = std::exchange(initDone_, nullptr)) d();
    }
    bool IsInitialized() const override { return initialized; }
    void ActivateApp() override { ++activations; }
    void LogInWithReadPermissions(const std::vector<std::string>&, std::function<void()> done) override {
        ++logins;
        if (loginGives) token = loginGives;
        if (done) done();
    }
    void LogOut() override {
        ++logouts;
        token.reset();
    }
    bool IsLoggedIn() const override { return token.has_value(); }
    std::optional<AccessToken> CurrentAccessToken() const override { return token; }
    void GraphGet(const std::string& query, std::function<void(GraphResult)> done) override {
        graphQueries.push_back(query);
        pendingGraph.push_back({query, std::move(done)});
    }
    // Answers the oldest held Graph read; false when none is held.
    bool Answer(GraphResult r) {
        if (pendingGraph.empty()) return false;
        auto p = std::move(pendingGraph.front());
        pendingGraph.pop_front();
        p.done(std::move(r));
        return true;
    }
    bool AnswerOk(const std::string& body) { return Answer({true, body, ""}); }
    void AppRequest(const std::string&, const std::vector<std::string>&,
                    std::function<void(AppRequestResult)> done) override {
        pendingAppRequests.push_back(std::move(done));
    }
    bool CloseAppRequest(AppRequestResult r) {
        if (pendingAppRequests.empty()) return false;
        auto d = std::move(pendingAppRequests.front());
        pendingAppRequests.pop_front();
        d(std::move(r));
        return true;
    }
    void LogAppEvent(const std::string& name, std::optional<double>,
                     const std::map<std::string, std::string>& p) override {
        appEvents.emplace_back(name, p);
    }

private:
    std::function<void()> initDone_;
};

}  // namespace Quillfen::Social
