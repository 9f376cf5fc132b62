/*
 * Types a level's spoken line into a speech bubble, waits for a tap and then moves the player on
 * to the drawing screen. Character builds the text from the current round when the in-game menu
 * gains focus and hands it to Dialog, whose routine starts typing once the bubble is active.
 * Update runs beside that routine and releases it by clearing waitForInput. A line that runs to
 * its end leads to OnDialogDone; one stopped by Cancel does not.
 */
#include "levels/Dialog.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "levels/InGameMenus.h"
#include "levels/LevelText.h"
#include "levels/RoundInfo.h"
#include "levels/Tutorial.h"
#include "ui/UIManager.h"

namespace Marrowick {

namespace {
// Makes the tail of a text key. With trim, " red cat " gives RED_CAT; without it the outer spaces
// turn into underscores too, _RED_CAT_. A blank string trims to an empty one.
std::string UpperKey(std::string s, bool trim) {
    if (trim) {
        size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
        s = b == std::string::npos ? "" : s.substr(b, e - b + 1);
    }
    for (char& c : s) c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void Dialog::Awake() {
    instance_ = engine::Ref<Dialog>(this);
    if (ContentDialog) ContentDialog->SetActive(false);
}

void Dialog::OnDestroy() {
    // A newer dialog may have taken over the instance by now; its entry must stay.
    if (instance_.Get() == this) instance_ = nullptr;
}

void Dialog::Update() {
    if (!waitForInput) return;
    bool down = false;
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase == engine::TouchPhase::Began) down = true;
    if (down || engine::Input::BackPressed()) waitForInput = false;
}

void Dialog::SetContent(const std::string& content, std::function<void()> callback) {
    SetContents({content}, std::move(callback));
}

void Dialog::SetContents(std::vector<std::string> lines, std::function<void()> callback) {
    // A request made while a line is running is dropped along with its callback. The handle is
    // tested besides the flag because the routine sets isInTextRunning only after the bubble has
    // opened.
    if (isInTextRunning || (running_ && IsRoutineRunning(running_))) return;
    contents = std::move(lines);
    running_ = StartRoutine(StartRunningText(std::move(callback)));
}

void Dialog::Show(engine::Vector3 worldPosition, bool) {
    engine::Camera* cam = engine::Camera::main();
    if (cam && CanvasRectTransform) {
        const engine::Vector3 v = cam->WorldToViewportPoint(worldPosition);
        const engine::Rect r = CanvasRectTransform->rect();
        // Viewport 0 to 1 becomes an offset from the middle of the canvas: with a height of 1000,
        // v.y 0.7 gives 1000 * 0.7 - 500 = 200. The bubble moves only up and down, its tail only
        // sideways.
        if (DialogRectTransfrom) {
            auto p = DialogRectTransfrom->anchoredPosition();
            DialogRectTransfrom->SetAnchoredPosition({p.x, r.height * v.y - r.height / 2});
        }
        if (TailRectTransfrom) {
            auto p = TailRectTransfrom->anchoredPosition();
            TailRectTransfrom->SetAnchoredPosition({r.width * v.x - r.width / 2, p.y});
        }
    }
    if (ContentDialog) ContentDialog->SetActive(true);
    waitForInput = false;
}

void Dialog::Hide() {
    if (ContentDialog) ContentDialog->SetActive(false);
}

void Dialog::Cancel() {
    if (running_) StopRoutine(running_);
    running_ = {};
    isInTextRunning = false;
    waitForInput = false;
    Hide();
}

// A step holds the whole text so far, so one SetText replaces the last. "Hi " followed by a
// coloured "cat" and "!" gives five steps: three for the plain characters, one for the coloured
// word, one for the mark.
std::vector<std::string> Dialog::TypingSteps(const std::string& line) {
    std::vector<std::string> steps;
    std::string shown;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i++];
        if (c == '<') {
            int depth = 0, opens = 0, closes = 0;
            // One markup run: from this "<" until the depth is back at 0 and every "<" is closed.
            for (;;) {
                if (c == '<') {
                    // The next five characters tell the tag: a slash lowers the depth, color or
                    // size raises it. Other tags leave it as it is, so on their own they end at
                    // their closing bracket.
                    const std::string ahead = line.substr(i, 5);
                    if (ahead.find('/') != std::string::npos) --depth;
                    else if (ahead.find("color") != std::string::npos || ahead.find("size") != std::string::npos) ++depth;
                    ++opens;
                }
                if (c == '>') ++closes;
                // The break leaves the last character in c for the code below to append, so the
                // closing bracket lands in the same step as its run. An unclosed tag takes the
                // rest of the line with it.
                if (!(depth > 0 || opens != closes) || i >= line.size()) break;
                shown += c;
                c = line[i++];
            }
        }
        // A backslash is taken together with the character after it, so half an escape is not
        // shown.
        if (c == '\\' && i < line.size()) {
            shown += c;
            c = line[i++];
        }
        shown += c;
        steps.push_back(shown);
    }
    return steps;
}

engine::Routine Dialog::StartRunningText(std::function<void()> callback) {
    if (Content) Content->SetText("");
    while (!ContentDialog || !ContentDialog->activeSelf()) co_await engine::WaitForSeconds{timeSpeed};
    isInTextRunning = true;
    if (waitingIcon) waitingIcon->SetActive(false);
    // A copy, because contents is a public field that may change while the routine is suspended.
    const std::vector<std::string> lines = contents;
    for (const std::string& line : lines) {
        for (const std::string& step : TypingSteps(line)) {
            if (Content) Content->SetText(step);
            co_await engine::WaitForSeconds{timeSpeed};
        }
        if (OnTextWaiting) OnTextWaiting->Raise();
        if (waitingIcon) waitingIcon->SetActive(true);
        waitForInput = true;
        while (waitForInput) co_await engine::NextFrame{};
    }
    // Flag and handle are cleared before the callback, so that it can start another line without
    // SetContents turning it away.
    isInTextRunning = false;
    Hide();
    running_ = {};
    if (callback) callback();
}

void Character::Awake() {
    // Both channels are joined only if autoTriggerDialog is set by now; setting it later adds no
    // listener.
    if (autoTriggerDialog && MenuFocus)
        ListenAtRunTime<MenuTypeEventListener>(this, MenuFocus, [this](MenuType t) { OnMenuFocus(t); });
    if (autoTriggerDialog && MenuDefocus)
        ListenAtRunTime<MenuTypeEventListener>(this, MenuDefocus, [this](MenuType t) { OnMenuDefocus(t); });
}

void Character::OnEnable() {
    if (auto* animator = gameObject()->GetComponentInChildren<engine::Animator>(false)) animator->SetTrigger(defaultTrigger);
}

void Character::OnMenuFocus(MenuType type) {
    if (type == MenuType::MENU_INGAME) TriggerDialog();
}

void Character::OnMenuDefocus(MenuType type) {
    if (type != MenuType::MENU_INGAME) return;
    // isInTextRunning stays set during the wait for a tap, so a fully typed line is cancelled as
    // well.
    if (Dialog* d = Dialog::Instance(); d && d->isInTextRunning) d->Cancel();
}

std::string Character::ProcessContent(const std::string& content) const {
    std::string name;
    try {
        name = roundInfo ? roundInfo->GetCurrentItemName() : "";
    } catch (const std::exception&) {
    }
    // A name that could not be read leaves the bare key ITEM_. The colour tags added below make
    // TypingSteps bring the word in whole.
    const std::string item = LevelText::Text("ITEM_" + UpperKey(name, false));
    return LevelText::LineBreaks(LevelText::Format(content, {"<color=#FC3B3B>" + item + "</color>"}));
}

void Character::TriggerDialog() {
    if (!autoTriggerDialog || !roundInfo) return;
    if (Tutorial* t = Tutorial::Instance()) t->StartAt(-1);
    std::string exact;
    try {
        exact = roundInfo->GetExactCurrentItemName();
    } catch (const std::exception&) {
        // Without the exact name there is no line, and the drawing screen is not opened from here
        // either.
        return;
    }
    const std::string text = ProcessContent(LevelText::Text("DIALOG_" + UpperKey(exact, true)));
    Dialog* dialog = Dialog::Instance();
    if (!dialog) {
        // No bubble to speak in: go on as if the line had been read.
        OnDialogDone();
        return;
    }
    engine::Ref<Character> self(this);
    dialog->SetContent(text, [self] {
        if (self) self->OnDialogDone();
    });
    dialog->Show(transform()->position(), false);
}

void Character::OnDialogDone() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Only from the in-game menu: not over another screen, not after the player went to draw.
    MenuItem* current = ui->GetCurrentMenu();
    if (!current || current->GetMenuType() != MenuType::MENU_INGAME || ui->IsMenuInTransition()) return;
    // The text is filled in from the push callback, which looks up the current menu then; the cast
    // skips any other screen.
    ui->PushMenu(MenuType::MENU_DRAW, [] {
        if (UIManager* u = UIManager::Instance())
            if (MenuItem* top = u->GetCurrentMenu())
                if (auto* draw = dynamic_cast<MenuDraw*>(top)) draw->UpdateContent();
    }, true);
}

}  // namespace Marrowick
