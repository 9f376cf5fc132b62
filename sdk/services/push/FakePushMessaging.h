#pragma once
// A scripted push service for tests: the test decides the dependency status, issues tokens and
// delivers messages; each answer is posted to the main thread, as a real service's would be.
#include <string>
#include <vector>

#include "engine/platform/MainThreadQueue.h"
#include "sdk/services/push/PushMessaging.h"

namespace Quillfen::Push {

class FakePushMessaging : public PushMessaging {
public:
    DependencyStatus status = DependencyStatus::Available;
    int dependencyChecks = 0;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
        ++dependencyChecks;
        const DependencyStatus s = status;
        engine::MainThreadQueue::Post([done, s] {
            if (done) done(s);
        });
    }
    void SetTokenReceived(TokenCallback callback) override { onToken = std::move(callback); }
    void SetMessageReceived(MessageCallback callback) override { onMessage = std::move(callback); }

    void IssueToken(const std::string& token) {
        if (auto cb = onToken) engine::MainThreadQueue::Post([cb, token] { cb(token); });
    }
    void Deliver(const Message& message) {
        if (auto cb = onMessage) engine::MainThreadQueue::Post([cb, message] { cb(message); });
    }

    TokenCallback onToken;
    MessageCallback onMessage;
};

}  // namespace Quillfen::Push
