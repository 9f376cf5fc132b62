/*
 * Holds the installed push service and falls back to an empty one that reports its dependencies
 * unavailable and ignores subscriptions.
 */
#include "sdk/services/push/PushMessaging.h"

namespace Quillfen::Push {
namespace {

class NoMessaging : public PushMessaging {
public:
    // Calls done before returning, not through the main-thread queue.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
        if (done) done(DependencyStatus::Unavailable);
    }
    void SetTokenReceived(TokenCallback) override {}
    void SetMessageReceived(MessageCallback) override {}
};

std::shared_ptr<PushMessaging>& Current() {
    static std::shared_ptr<PushMessaging> current;
    return current;
}

}  // namespace

PushMessaging& Messaging() {
    static NoMessaging none;
    return Current() ? *Current() : none;
}

void SetMessaging(std::shared_ptr<PushMessaging> messaging) { Current() = std::move(messaging); }
// Tells an installed service from the empty one, which Messaging does not show.
bool HasMessaging() { return static_cast<bool>(Current()); }

}  // namespace Quillfen::Push
