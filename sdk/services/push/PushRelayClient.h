#pragma once
// The push service as the back end's stand-in serves it (server/lib/PushRelay.h): a thread of
// its own asks for a token (again, a second later, while that fails), then polls for the
// token's notices; a token the service no longer knows is replaced by a new one, which is
// announced like the first. Callbacks are posted to the main thread.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "sdk/services/push/PushMessaging.h"

namespace Quillfen::Push {

class PushRelayClient : public PushMessaging, public std::enable_shared_from_this<PushRelayClient> {
public:
    // base: "http://host:port/" (the back end's address).
    explicit PushRelayClient(std::string base, double pollSeconds = 1.0);
    ~PushRelayClient() override;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetTokenReceived(TokenCallback callback) override;
    void SetMessageReceived(MessageCallback callback) override;

    // Parses a poll answer's "messages"; a message without title and body is data-only.
    static std::vector<Message> ParseMessages(const std::string& body, bool* ok = nullptr);

private:
    void Start();
    void Run();
    // POST on this thread; the status (0 when none came) and the body.
    long Post(const std::string& path, const std::string& body, std::string& answer);
    bool Sleep(double seconds);

    std::string base_;
    double pollSeconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    TokenCallback onToken_;
    MessageCallback onMessage_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace Quillfen::Push
