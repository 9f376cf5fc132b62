#include "services/FireBaseMgr.h"

#include "core/GameInfo.h"
#include "core/Logger.h"
#include "engine/core/Registry.h"
#include "sdk/services/push/PushMessaging.h"
#include "services/DeviceInfo.h"
#include "services/QuillfenSDK.h"
#include "services/Requests.h"

namespace Marrowick {

using Quillfen::SDK::ResponseKind;
using Quillfen::SDK::Utils;
using Quillfen::Utilities::Logger;

void FireBaseMgr::SetupInfo(GameInfo* info, const std::string& id) {
    if (info) gameInfo = info;
    isSetUp = true;
    if (!id.empty() && id != qfuid) qfuid = id;
    TryRegister();
}

void FireBaseMgr::OnInitializeFireBaseMessenger() {
    if (isInitCall) return;
    isInitCall = true;
    // The answers of the service are posted to the main thread; `self` notices this object gone.
    engine::Ref<FireBaseMgr> self(this);
    Quillfen::Push::Messaging().CheckAndFixDependencies([self](Quillfen::Push::DependencyStatus status) {
        if (!self) return;
        if (status != Quillfen::Push::DependencyStatus::Available) {
            Logger::Error("Could not resolve all Firebase dependencies: " + std::to_string(static_cast<int>(status)),
                          TAG);
            return;
        }
        auto& messaging = Quillfen::Push::Messaging();
        messaging.SetTokenReceived([self](const std::string& t) {
            if (self) self->OnTokenReceived(t);
        });
        messaging.SetMessageReceived([self](const Quillfen::Push::Message& m) {
            if (self) self->OnMessageReceived(m);
        });
    });
}

void FireBaseMgr::OnTokenReceived(const std::string& newToken) {
    if (newToken.empty() || newToken == token) return;
    token = newToken;
    Logger::Important("push token received", TAG);
    TryRegister();
}

void FireBaseMgr::OnMessageReceived(const Quillfen::Push::Message& message) {
    try {
        // A data-only message has no notification: its body is "".
        const std::string body = message.notification ? message.notification->body : std::string();
        Logger::Important("push message received (" + std::to_string(body.size()) + " characters)", TAG);
        if (MessageNotifyEvent) MessageNotifyEvent->Raise(body);
    } catch (const std::exception& e) {
        Logger::Error(e.what(), "[OnMessageReceived]");
    }
}

void FireBaseMgr::TryRegister() {
    if (registering_ || !isSetUp || !gameInfo || !gameInfo->HasBackEnd()) return;
    if (token.empty() || qfuid.empty()) return;
    if (token == registeredToken_ && qfuid == registeredQfuid_) return;
    StartRoutine(StartRegisterPN());
}

engine::Routine FireBaseMgr::StartRegisterPN() {
    registering_ = true;
    for (;;) {
        const std::string sentToken = token, sentQfuid = qfuid;
        Quillfen::SDK::PushRegisterParams params;
        params.token = sentToken;
        params.qfUid = sentQfuid;
        params.bundleId = Quillfen::SDK::QuillfenSDK::Platform().ApplicationIdentifier();
        params.country = Quillfen::SDK::DeviceInfo::Instance().Country();
        auto request = Utils::GetRequest(gameInfo->BaseURL() + PUSH_REGISTER_API, "POST", gameInfo->quillfenToken,
                                         Utils::GetBodyRawFromSerializeClass(params), 5);
        request->SendWebRequest();
        co_await request;
        if (Utils::Judge(*request) != ResponseKind::Success) {
            // Tried again when the token or the QFUID changes.
            Logger::Error(
                "push registration failed: " + request->Error() + " (" + std::to_string(request->ResponseCode()) + ")",
                TAG);
            break;
        }
        registeredToken_ = sentToken;
        registeredQfuid_ = sentQfuid;
        Logger::Important("push registered", TAG);
        if (token == sentToken && qfuid == sentQfuid) break;
    }
    registering_ = false;
}

void RegisterFireBaseTypes() {
    auto& reg = engine::ComponentRegistry::Instance();
    reg.Register<FireBaseMgr>("FireBaseMgr")
        .Base<engine::Behaviour>()
        .Field("MessageNotifyEvent", &FireBaseMgr::MessageNotifyEvent)
        .Field("gameInfo", &FireBaseMgr::gameInfo)
        .Method("OnInitializeFireBaseMessenger", &FireBaseMgr::OnInitializeFireBaseMessenger);
}

}  // namespace Marrowick
