/*
 * Makes the social components available by name and builds the object that runs them.
 * RegisterSocialTypes exposes the fields and methods that the JSON template in
 * CreateSocialServices refers to by string, and AddSocialContent loads the assets and menu
 * templates. CreateSocialServices first installs a network if none is set, then the hooks through
 * which other layers query the managers, and last instantiates the managers with their event
 * listeners. The managers meet through channels: login and logout events raised on FBManager's
 * side reach Messenger through listeners.
 */
#include "social/SocialTypes.h"

#include "core/GameInfo.h"
#include "core/Logger.h"

#include <cstdlib>
#include "engine/app/Application.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/platform/Paths.h"
#include "sdk/services/social/SocialHttpClient.h"
#include "social/FBManager.h"
#include "social/Messenger.h"
#include "social/GiftPopup.h"
#include "social/LoginDialog.h"
#include "ui/LifeInfo.h"
#include "progress/ServiceHooks.h"
#include "ui/UIManager.h"

#include <fstream>

namespace Marrowick {

// The strings are the names used by templates, so renaming one here also means changing each
// template that uses it, including the services object built below.
void RegisterSocialTypes() {
    auto& reg = engine::ComponentRegistry::Instance();
    reg.Register<FBManager>("FBManager")
        .Base<engine::Behaviour>()
        .Field("LoginSuccessEvent", &FBManager::LoginSuccessEvent)
        .Field("LogoutSuccessEvent", &FBManager::LogoutSuccessEvent)
        .Field("SynchronizeDataEvent", &FBManager::SynchronizeDataEvent)
        .Field("FriendsInvitedResponseEvent", &FBManager::FriendsInvitedResponseEvent)
        .Method("onFacebookLoginRequest", &FBManager::onFacebookLoginRequest)
        .Method("onFacebookLogoutRequest", &FBManager::onFacebookLogoutRequest)
        .Method("OnInviteFriends", &FBManager::OnInviteFriends);
    // The gift and login dialog parts have their own registration functions, called from here so
    // that one call covers the social layer.
    RegisterGiftTypes();
    RegisterLoginDialogTypes();
    reg.Register<Messenger>("Messenger")
        .Base<engine::Behaviour>()
        .Field("gameInfo", &Messenger::gameInfo)
        .Field("GiftCountChangeEvent", &Messenger::GiftCountChangeEvent)
        .Method("Clear", &Messenger::Clear)
        .Method("OnLoginSuccess", &Messenger::OnLoginSuccess)
        .Method("ForceRefreshGifts", &Messenger::ForceRefreshGifts);
}

void AddSocialContent(engine::Application& app, const std::filesystem::path& root) {
    const auto social = root / "content" / "social";
    app.engine().assets().AddFolder((social / "assets").string());
    // Registered, so the gift popup takes the place of the shell's stand-in of that name.
    std::error_code ec;
    // With the error code overload, a missing menus folder gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(social / "menus", ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Parsing without exceptions turns malformed text into a discarded value, which is not an
        // object. One damaged file is thus logged and skipped while the rest still load.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_object()) {
            Quillfen::Utilities::Logger::Error("damaged template " + entry.path().filename().string(), FBManager::TAG);
            continue;
        }
        // The file name without its extension becomes the template name, so "Foo.json" is
        // registered as "Foo". Two files cannot differ only in their content: the name decides
        // what is replaced.
        app.engine().scenes().RegisterTemplate(entry.path().stem().string(), std::move(j));
    }
}

void CreateSocialServices(engine::Application& app) {
    // A network installed earlier is kept. Without one, the client is made only if GameInfo exists
    // and has a base URL; otherwise no network is set here.
    if (!Quillfen::Social::HasNetwork())
        if (auto* info = app.engine().assets().Get<GameInfo>("GameInfo"); info && !info->BaseURL().empty()) {
            auto client = std::make_shared<Quillfen::Social::SocialHttpClient>(
                info->BaseURL(), engine::Paths::PersistentDataPath() / "social_login.json");
            // Scripted runs may answer the login by the environment instead.
            if (!std::getenv("MARROWICK_SOCIAL_LOGIN"))
                client->SetLoginPrompt([](const std::vector<Quillfen::Social::LoginChoice>& choices,
                                          std::function<void(std::optional<std::string>)> choose) {
                    // The dialog takes over the choose callback, whose optional argument lets it
                    // answer with no choice at all.
                    SocialLoginDialog::Open(choices, std::move(choose));
                });
            // Installed after the prompt is set and before the managers are instantiated below, so
            // they start with the network in place.
            Quillfen::Social::SetNetwork(client);
        }
    // The hooks look the manager up at each call instead of capturing it, so they can be installed
    // before it exists and answer false or 0 while there is none.
    PopupGift::hasReceivedGifts = [] {
        Messenger* m = Messenger::Instance();
        return m && m->GiftCount() > 0;
    };
    UIManagerHooks::Get().hasFacebookToken = [] {
        FBManager* fb = FBManager::Instance();
        return fb && fb->HasAccessToken();
    };
    ServiceHooks::Get().facebookFriendCount = [] {
        FBManager* fb = FBManager::Instance();
        return fb ? fb->FriendsCount() : 0;
    };
    // Builds one listener component. For example, listen("FBInviteEvent", "FBManager",
    // "OnInviteFriends") ties that channel to that method; the method name must match one
    // registered in RegisterSocialTypes.
    auto listen = [](const char* channel, const char* component, const char* method) {
        return nlohmann::json{
            {"type", "BasicEventListener"},
            {"fields",
             {{"Event", channel}, {"Response", {{{"target", "."}, {"component", component}, {"method", method}}}}}}};
    };
    // Both managers and their listeners sit on one object. LogoutSuccessEvent and
    // LoginSuccessEvent appear twice: as fields of FBManager and as the channels that make
    // Messenger clear or fetch its inbox.
    const nlohmann::json services = {
        {"name", "SocialServices"},
        {"components",
         {{{"type", "FBManager"},
           {"fields",
            {{"LoginSuccessEvent", "LoginSuccessEvent"},
             {"LogoutSuccessEvent", "LogoutSuccessEvent"},
             {"SynchronizeDataEvent", "SynchronizeDataEvent"},
             {"FriendsInvitedResponseEvent", "FriendsInvitedResponseEvent"}}}},
          {{"type", "Messenger"},
           {"fields", {{"gameInfo", "GameInfo"}, {"GiftCountChangeEvent", "GiftCountChangeEvent"}}}},
          listen("FBLoginEvent", "FBManager", "onFacebookLoginRequest"),
          listen("FBLogoutEvent", "FBManager", "onFacebookLogoutRequest"),
          listen("FBInviteEvent", "FBManager", "OnInviteFriends"),
          listen("LogoutSuccessEvent", "Messenger", "Clear"),
          listen("LoginSuccessEvent", "Messenger", "OnLoginSuccess")}}};
    engine::GameObject* go = engine::Template::Instantiate(services);
    // Kept across scene loads, since the managers and the listeners on this object serve the whole
    // run.
    if (go) engine::Object::DontDestroyOnLoad(go);
}

}  // namespace Marrowick
