#include "levels/story/Character.h"

#include <algorithm>
#include <cctype>

#include "core/Logger.h"
#include "core/events/Channels.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "progress/RoundInfo.h"
#include "levels/InGameMenus.h"
#include "levels/Tutorial.h"
#include "levels/story/Dialog.h"
#include "levels/story/SOHolder.h"
#include "ui/UIManager.h"
#include "levels/story/StoryHooks.h"
#include "ui/Localization.h"
#include "ui/MenuItem.h"
#include "ui/UIManager.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;

namespace {
std::string UpperUnderscored(std::string s) {
    for (char& c : s) c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
}  // namespace

void Character::Awake() {
    SOHolder* holder = SOHolder::Instance();
    if (holder && !roundInfo) roundInfo = holder->roundInfo;
    if (!MenuFocus && holder) MenuFocus = holder->MenuFocus;
    if (!autoTriggerDialog) return;
    if (!MenuFocus) Logger::Error("No focus channel: " + gameObject()->name() + " will not speak", "[Character]");
    ListenAtRunTime<MenuTypeEventListener>(this, MenuFocus, [this](MenuType t) { OnMenuFocus(t); });
    if (MenuDefocus)
        ListenAtRunTime<MenuTypeEventListener>(this, MenuDefocus, [this](MenuType t) { OnMenuDefocus(t); });
}

void Character::OnEnable() {
    // The animation controller is on the character or on its body.
    if (auto* animator = gameObject()->GetComponentInChildren<engine::Animator>(false))
        animator->SetTrigger(defaultTrigger);
}

void Character::OnMenuDefocus(MenuType type) {
    // A popup over the scene (pause) holds the line; leaving the scene ends it.
    UIManager* ui = UIManager::Instance();
    if (ui && ui->isPopupInTransition) return;
    if (type == MenuType::MENU_INGAME) CancelLine();
}

void Character::OnDisable() { CancelLine(); }
void Character::OnDestroy() { CancelLine(); }

void Character::CancelLine() {
    if (Dialog* dialog = Dialog::Instance()) dialog->Cancel(this);
}

void Character::OnMenuFocus(MenuType type) {
    if (type == MenuType::MENU_INGAME) {
        TriggerDialog();
        return;
    }
    // Another screen took the focus while the line was typing (pause, leaving the level):
    // the line and its callback go, so the next focus can start it again.
    if (type != MenuType::MENU_DRAW) CancelLine();
}

void Character::TriggerDialog() {
    if (!autoTriggerDialog) return;
    Dialog* dialog = Dialog::Instance();
    if (!dialog) {
        Logger::Error("No dialog bubble for the level's line", "[Character]");
        return;
    }
    if (dialog->isInTextRunning) return;  // the running line keeps its callback
    if (!roundInfo) {
        Logger::Error("No round catalogue for the level's line", "[Character]");
        return;
    }
    if (Tutorial* tutorial = Tutorial::Instance()) tutorial->StartAt(-1);
    std::string key = "DIALOG_" + UpperUnderscored(Trimmed(roundInfo->GetExactCurrentItemName()));
    std::string text = ProcessContent(Localization::GetTextWithID(key));
    engine::Ref<Character> self(this);
    dialog->SetContent(
        text,
        [self] {
            if (self) self->OnDialogDone();
        },
        this);
    dialog->Show(transform()->position(), false);
}

std::string Character::ProcessContent(const std::string& content) const {
    std::string item = roundInfo ? Localization::GetTextWithID(roundInfo->GetCurrentItemTextKey()) : "";
    return Localization::LineBreaks(Localization::Format(content, "<color=#FC3B3B>" + item + "</color>"));
}

void Character::OnDialogDone() {
    // Only from the in-game menu: not over another screen, not after the player went to draw.
    if (UIManager* ui = UIManager::Instance()) {
        MenuItem* current = ui->GetCurrentMenu();
        if (!current || current->GetMenuType() != MenuType::MENU_INGAME) return;
    }
    // The drawing screen, current once shown, refreshes its content.
    StoryHooks::PushMenu(MenuType::MENU_DRAW, true, [] {
        if (UIManager* ui = UIManager::Instance())
            if (auto* draw = dynamic_cast<MenuDraw*>(ui->GetCurrentMenu())) draw->UpdateContent();
    });
}

}  // namespace Marrowick
