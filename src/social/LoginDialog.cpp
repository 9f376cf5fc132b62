/*
 * Shows a dialog with one button per account and passes the pick to a callback. Open creates the
 * dialog from a template, stores the callback and has Fill build the rows; each row keeps its
 * account id and a reference back to the dialog. A press goes from the row through Choose to
 * Close, which cancelling also uses, with no id. The callback is moved out of onChoose before it
 * runs, so it cannot run twice.
 */
#include "social/LoginDialog.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Template.h"
#include "ui/UIManager.h"

namespace Marrowick {

SocialLoginDialog* SocialLoginDialog::Open(const std::vector<Quillfen::Social::LoginChoice>& choices,
                                           std::function<void(std::optional<std::string>)> choose) {
    UIManager* ui = UIManager::Instance();
    engine::Transform* parent = nullptr;
    // The size must exceed the OVERLAY index before that slot is read; otherwise the parent stays
    // null.
    if (ui && ui->PositionsTransforms.size() > static_cast<size_t>(MenuPosition::OVERLAY))
        parent = ui->PositionsTransforms[static_cast<size_t>(MenuPosition::OVERLAY)].Get();
    engine::GameObject* go = engine::Template::InstantiateNamed("SocialLoginDialog", parent);
    auto* dialog = go ? go->GetComponent<SocialLoginDialog>() : nullptr;
    if (!dialog) {
        Quillfen::Utilities::Logger::Error("no login dialog: cancelled", "[FBManager]");
        if (choose) choose(std::nullopt);
        return nullptr;
    }
    go->transform()->SetAsLastSibling();
    dialog->onChoose = std::move(choose);
    dialog->Fill(choices);
    return dialog;
}

void SocialLoginDialog::Fill(const std::vector<Quillfen::Social::LoginChoice>& choices) {
    for (const auto& c : choices) {
        engine::GameObject* go = engine::Template::InstantiateNamed(ChoiceTemplate, Content.Get());
        auto* row = go ? go->GetComponent<SocialLoginChoice>() : nullptr;
        if (!row) continue;
        row->accountId = c.id;
        row->dialog = engine::Ref<SocialLoginDialog>(this);
        // An account without a name is labelled with its id.
        if (row->label) row->label->SetText(c.name.empty() ? c.id : c.name);
    }
}

void SocialLoginDialog::Choose(const std::string& id) { Close(id); }
void SocialLoginDialog::Cancel() { Close(std::nullopt); }

// The callback is moved to a local because the dialog is destroyed before it runs. Emptying
// onChoose first leaves OnDestroy nothing to call, so a choice is not followed by a cancel.
void SocialLoginDialog::Close(std::optional<std::string> id) {
    auto choose = std::move(onChoose);
    onChoose = nullptr;
    engine::Object::Destroy(gameObject());
    if (choose) choose(std::move(id));
}

void SocialLoginDialog::OnDestroy() {
    // Gone without a choice (a scene change): the login ends cancelled.
    if (auto choose = std::move(onChoose)) {
        onChoose = nullptr;
        choose(std::nullopt);
    }
}

void SocialLoginChoice::OnPressed() {
    if (dialog) dialog->Choose(accountId);
}

void RegisterLoginDialogTypes() {
    auto& reg = engine::ComponentRegistry::Instance();
    // onChoose is not registered here, nor are the row's accountId and dialog: Open and Fill set
    // them at run time.
    reg.Register<SocialLoginDialog>("SocialLoginDialog")
        .Base<engine::Behaviour>()
        .Field("Content", &SocialLoginDialog::Content)
        .Field("ChoiceTemplate", &SocialLoginDialog::ChoiceTemplate)
        .Method("Cancel", &SocialLoginDialog::Cancel);
    reg.Register<SocialLoginChoice>("SocialLoginChoice")
        .Base<engine::Behaviour>()
        .Field("label", &SocialLoginChoice::label)
        .Method("OnPressed", &SocialLoginChoice::OnPressed);
}

}  // namespace Marrowick
