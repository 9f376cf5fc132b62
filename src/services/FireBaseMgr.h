#pragma once
// Push notifications: starts the push service (sdk/services/push) once gifting has been used,
// keeps the device's token, registers it with the back end together with the QFUID, and hands
// the body of every message that arrives while the game runs to MessageNotifyEvent.
//
// Registration happens whenever both a token and a non-empty QFUID are known and the pair is not
// the one registered last: a token that arrives late or is replaced, and a QFUID handed over
// after an offline start, are registered too.
#include <string>

#include "core/Singletons.h"
#include "core/events/Channels.h"
#include "engine/core/Routine.h"

namespace Quillfen::Push {
struct Message;
}

namespace Marrowick {

class GameInfo;

class FireBaseMgr : public Quillfen::Utilities::SingletonPersistent<FireBaseMgr> {
public:
    static constexpr const char* PUSH_REGISTER_API = "player/push/registration";
    static constexpr const char* TAG = "[FIREBASE]";

    StringEvent* MessageNotifyEvent = nullptr;
    GameInfo* gameInfo = nullptr;
    std::string token;
    std::string qfuid;
    bool isSetUp = false;
    bool isInitCall = false;

    // The boot hands the QFUID over whenever it has one; an empty one changes nothing.
    void SetupInfo(GameInfo* info, const std::string& qfuid);
    // Starts messaging once (the start channel).
    void OnInitializeFireBaseMessenger();
    // Registers the current pair, and again while it changed during the request.
    engine::Routine StartRegisterPN();
    void OnTokenReceived(const std::string& newToken);
    void OnMessageReceived(const Quillfen::Push::Message& message);

    const std::string& RegisteredToken() const { return registeredToken_; }
    const std::string& RegisteredQfuid() const { return registeredQfuid_; }
    bool IsRegistering() const { return registering_; }

private:
    void TryRegister();
    bool registering_ = false;
    std::string registeredToken_, registeredQfuid_;
};

// Registers FireBaseMgr with the component registry.
void RegisterFireBaseTypes();

}  // namespace Marrowick
