#include "social/SocialTypes.h"

#include "boot/GameInfo.h"
#include "engine/app/Application.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/platform/Paths.h"
#include "sdk/services/social/SocialHttpClient.h"
#include "social/FBManager.h"

namespace Marrowick {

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
}

void AddSocialContent(engine::Application& app, const std::filesystem::path& root) {
    const auto social = root / "content" / "social";
    app.engine().assets().AddFolder((social / "assets").string());
    app.engine().scenes().AddTemplateFolder((social / "menus").string());
}

void CreateSocialServices(engine::Application& app) {
    if (!Quillfen::Social::HasNetwork())
        if (auto* info = app.engine().assets().Get<GameInfo>("GameInfo"); info && !info->BaseURL().empty())
            Quillfen::Social::SetNetwork(std::make_shared<Quillfen::Social::SocialHttpClient>(
                info->BaseURL(), engine::Paths::PersistentDataPath() / "social_login.json"));
    auto listen = [](const char* channel, const char* method) {
        return nlohmann::json{{"type", "BasicEventListener"},
                              {"fields", {{"Event", channel}, {"Response", {{{"target", "."}, {"component", "FBManager"}, {"method", method}}}}}}};
    };
    const nlohmann::json services = {
        {"name", "SocialServices"},
        {"components",
         {{{"type", "FBManager"},
           {"fields",
            {{"LoginSuccessEvent", "LoginSuccessEvent"},
             {"LogoutSuccessEvent", "LogoutSuccessEvent"},
             {"SynchronizeDataEvent", "SynchronizeDataEvent"},
             {"FriendsInvitedResponseEvent", "FriendsInvitedResponseEvent"}}}},
          listen("FBLoginEvent", "onFacebookLoginRequest"),
          listen("FBLogoutEvent", "onFacebookLogoutRequest"),
          listen("FBInviteEvent", "OnInviteFriends")}}};
    engine::GameObject* go = engine::Template::Instantiate(services);
    if (go) engine::Object::DontDestroyOnLoad(go);
}

}  // namespace Marrowick
