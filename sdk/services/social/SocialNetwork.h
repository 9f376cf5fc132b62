#pragma once
// The social network the game logs in to: login with read permissions, the access token, Graph
// reads, the invitation dialog and app events. One narrow interface; SocialHttpClient talks to the
// back end's stand-in over HTTP, FakeSocialNetwork is scripted by tests, and a real SDK's binding
// can take their place.
//
// Every answer is delivered on the main thread (from the engine's web-request poll, or posted
// through engine::MainThreadQueue when an implementation answers from a thread of its own).
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillfen::Social {

using Clock = std::chrono::system_clock;

struct AccessToken {
    std::string tokenString;
    std::string userId;
    Clock::time_point expirationTime;  // an instant (UTC), never a local wall-clock reading
};

struct GraphResult {
    bool ok = false;
    std::string rawResult;  // the answer's body, as received
    std::string error;      // why it failed ("" when ok)
};

struct AppRequestResult {
    bool cancelled = false;
    std::vector<std::string> to;  // recipient ids; empty when none were chosen
    std::string error;
};

// An account the login prompt may offer (the stand-in's list; a real SDK shows its own page).
struct LoginChoice {
    std::string id, name;
};

class SocialNetwork {
public:
    virtual ~SocialNetwork() = default;

    // done is called once, when initialisation completes.
    virtual void Init(std::function<void()> done) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;

    // done is called when the login ends, whatever the outcome: IsLoggedIn tells success.
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void()> done) = 0;
    virtual void LogOut() = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual std::optional<AccessToken> CurrentAccessToken() const = 0;

    // A Graph API GET, e.g. "me?fields=id,name,picture{url}"; an absolute paging address (a
    // "paging" -> "next" of an earlier answer) is followed as given.
    virtual void GraphGet(const std::string& query, std::function<void(GraphResult)> done) = 0;

    virtual void AppRequest(const std::string& message, const std::vector<std::string>& filters,
                            std::function<void(AppRequestResult)> done) = 0;

    virtual void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                             const std::map<std::string, std::string>& parameters) = 0;
};

// The network the game uses; the HTTP client to the stand-in unless a test installs another.
SocialNetwork& Network();
// Null puts back the empty network (never logged in).
void SetNetwork(std::shared_ptr<SocialNetwork> network);
// False while the empty network is in place.
bool HasNetwork();

}  // namespace Quillfen::Social
