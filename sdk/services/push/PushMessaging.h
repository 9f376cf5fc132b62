#pragma once
// The push-messaging service the game receives notices through: a dependency check, the
// device token and the messages. One narrow interface; PushRelayClient polls the back end's
// stand-in of the service, FakePushMessaging is scripted by tests, and a real SDK's binding can
// take their place.
//
// Every notification reaches the game on the main thread: implementations that answer from a
// thread of their own post through engine::MainThreadQueue.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Quillfen::Push {

enum class DependencyStatus { Available = 0, Unavailable = 1 };

struct Notification {
    std::string title, body;
};

struct Message {
    std::optional<Notification> notification;  // none for a data-only message
    std::map<std::string, std::string> data;
};

class PushMessaging {
public:
    using TokenCallback = std::function<void(const std::string& token)>;
    using MessageCallback = std::function<void(const Message& message)>;
    virtual ~PushMessaging() = default;

    // Asynchronous; done is called once.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    // The subscriptions; a token is (re)issued after the first one, and again whenever it changes.
    virtual void SetTokenReceived(TokenCallback callback) = 0;
    virtual void SetMessageReceived(MessageCallback callback) = 0;
};

// The service the game uses; the empty one (dependencies unavailable) unless one is installed.
PushMessaging& Messaging();
// Null puts back the empty service.
void SetMessaging(std::shared_ptr<PushMessaging> messaging);
bool HasMessaging();

}  // namespace Quillfen::Push
