#pragma once
// The social layer for templates and scenes: FBManager, Messenger, the gift popup's parts,
// and the persistent object that holds the two managers.
#include <filesystem>

namespace engine {
class Application;
}

namespace Marrowick {

void RegisterSocialTypes();
// content/social: the channels, the popups' templates.
void AddSocialContent(engine::Application& app, const std::filesystem::path& root);
// The persistent "SocialServices" object (FBManager, Messenger) wired to the channels; the
// network is the back end's social stand-in when the build has a back end.
void CreateSocialServices(engine::Application& app);

}  // namespace Marrowick
