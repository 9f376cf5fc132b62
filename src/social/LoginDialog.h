#pragma once
// The social stand-in's login page as an in-game dialog: "log in as ..." one button per
// account, or cancel. A real network's SDK shows its own page instead.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIGraphics.h"
#include "sdk/services/social/SocialNetwork.h"

namespace Marrowick {

class SocialLoginDialog : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Content;
    std::string ChoiceTemplate = "SocialLoginChoice";
    std::function<void(std::optional<std::string>)> onChoose;

    // Opens the dialog over every screen; choose is called once (an id, or none for cancel).
    static SocialLoginDialog* Open(const std::vector<Quillfen::Social::LoginChoice>& choices,
                                   std::function<void(std::optional<std::string>)> choose);
    void Fill(const std::vector<Quillfen::Social::LoginChoice>& choices);
    void Choose(const std::string& id);
    void Cancel();
    void OnDestroy() override;

private:
    void Close(std::optional<std::string> id);
};

class SocialLoginChoice : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;
    std::string accountId;
    engine::Ref<SocialLoginDialog> dialog;
    void OnPressed();
};

void RegisterLoginDialogTypes();

}  // namespace Marrowick
