/*
 * Registers the cloud-save and conflict-popup types under the names that scene and template data
 * use, and builds the long-lived object that carries the cloud services. That object is written as
 * JSON: its components sit side by side, and event listeners among them turn login,
 * synchronisation, logout and conflict channels into method calls on their neighbours. Two links
 * that need code are added once the object exists: push texts go to the inbox, and the player's
 * logout triggers a last upload. The JSON refers to SyncDataManager and its members by their
 * registered names.
 */
#include "core/GameInfo.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Template.h"
#include "engine/ui/UIGraphics.h"
#include "progress/SaveGameData.h"
#include "sdk/services/push/PushMessaging.h"
#include "sdk/services/push/PushRelayClient.h"
#include "services/FireBaseMgr.h"
#include "progress/LocalPNMgr.h"
#include "social/FBManager.h"
#include "social/Messenger.h"
#include "social/PopupConflict.h"
#include "social/SyncDataManager.h"

namespace Marrowick {

// The strings are the contract with the data, not the C++ identifiers: CreateCloudServices below
// names "OnFacebookLogin", "saveGameData" and others as text, so renaming one here without the
// other breaks the link without a compile error.
void RegisterCloudTypes() {
    auto& reg = engine::ComponentRegistry::Instance();
    reg.Register<SyncDataManager>("SyncDataManager")
        .Base<engine::Behaviour>()
        .Field("gameInfo", &SyncDataManager::gameInfo)
        .Field("saveGameData", &SyncDataManager::saveGameData)
        .Field("DataConflictEvent", &SyncDataManager::DataConflictEvent)
        .Method("OnFacebookLogin", &SyncDataManager::OnFacebookLogin)
        .Method("OnSynchronizationData", &SyncDataManager::OnSynchronizationData)
        .Method("OnFacebookLogout", &SyncDataManager::OnFacebookLogout)
        .Method("OnChooseMyData", &SyncDataManager::OnChooseMyData)
        .Method("OnChooseServerData", &SyncDataManager::OnChooseServerData);
    reg.Register<ConflictDataItem>("ConflictDataItem")
        .Base<engine::Behaviour>()
        .Field("PlayerName", &ConflictDataItem::PlayerName)
        .Field("Levels", &ConflictDataItem::Levels)
        .Field("Hearts", &ConflictDataItem::Hearts)
        .Field("Picture", &ConflictDataItem::Picture);
    reg.Register<PopupConflict>("PopupConflict")
        .Base<PopupItem>()
        .Field("LocalData", &PopupConflict::LocalData)
        .Field("CloudData", &PopupConflict::CloudData)
        .Method("OnChooseMyData", &PopupConflict::OnChooseMyData)
        .Method("OnChooseServerData", &PopupConflict::OnChooseServerData)
        .Method("OnCloseButton", &PopupConflict::OnCloseButton);
}

// Messaging is chosen before the object is built, so the components find it in place. A messaging
// object set earlier is kept, and an empty base URL means no relay is made.
void CreateCloudServices(engine::Application& app) {
    auto* info = app.engine().assets().Get<GameInfo>("GameInfo");
#ifndef __EMSCRIPTEN__
    // The relay client polls on a thread of its own; the browser build has neither threads nor its transport.
    if (!Quillfen::Push::HasMessaging() && info && !info->BaseURL().empty())
        Quillfen::Push::SetMessaging(std::make_shared<Quillfen::Push::PushRelayClient>(info->BaseURL()));
#else
    (void)info;
#endif
    // Builds one listener component that ties a channel to one method. For example,
    // listen("LogoutSuccessEvent", "SyncDataManager", "OnFacebookLogout") gives a
    // BasicEventListener with that channel as its Event and a Response of a single entry.
    auto listen = [](const char* channel, const char* component, const char* method) {
        return nlohmann::json{
            {"type", "BasicEventListener"},
            {"fields",
             {{"Event", channel}, {"Response", {{{"target", "."}, {"component", component}, {"method", method}}}}}}};
    };
    // DataConflictEvent appears twice on purpose: SyncDataManager holds the channel as a field,
    // and a listener on the same channel passes it to UIManagerHandlers, so neither component
    // refers to the other.
    const nlohmann::json services = {
        {"name", "CloudServices"},
        {"components",
         {{{"type", "SyncDataManager"},
           {"fields",
            {{"gameInfo", "GameInfo"}, {"saveGameData", "SaveGameData"}, {"DataConflictEvent", "DataConflictEvent"}}}},
          {{"type", "UIManagerHandlers"}},
          listen("LoginSuccessEvent", "SyncDataManager", "OnFacebookLogin"),
          listen("SynchronizeDataEvent", "SyncDataManager", "OnSynchronizationData"),
          listen("LogoutSuccessEvent", "SyncDataManager", "OnFacebookLogout"),
          listen("DataConflictEvent", "UIManagerHandlers", "OnConflictData"),
          {{"type", "FireBaseMgr"},
           {"fields", {{"gameInfo", "GameInfo"}, {"MessageNotifyEvent", "MessageNotifyEvent"}}}},
          listen("InitFireBaseEvent", "FireBaseMgr", "OnInitializeFireBaseMessenger"),
          {{"type", "LocalPNMgr"},
           {"fields",
            {{"gameData", "SaveGameData"}, {"DailyRewardPN", "DailyRewardPN"}, {"FullHeartsPN", "FullHeartsPN"}}}}}}};
    engine::GameObject* go = engine::Template::Instantiate(services);
    // Without the object there is nothing to attach the two links below to, so both are skipped.
    if (!go) return;
    engine::Object::DontDestroyOnLoad(go);
    // Push messages reach the inbox, which counts a gift a message mentions.
    if (auto* push = go->GetComponent<FireBaseMgr>(); push && push->MessageNotifyEvent)
        ListenAtRunTime<StringEventListener>(push, push->MessageNotifyEvent, [](std::string body) {
            // The inbox is looked up for each message instead of being captured, so a message that
            // comes while there is no inbox is simply dropped.
            if (Messenger* inbox = Messenger::Instance()) inbox->OnMessageNotify(body);
        });
    // The logout's upload is made while the leaving player's token is still valid.
    if (FBManager* fb = FBManager::Instance())
        if (auto* sync = go->GetComponent<SyncDataManager>())
            fb->BeforeLogout.AddListener([sync] { sync->ForceSynchronizeData(true); }, sync);
}

}  // namespace Marrowick
