/*
 * Types a speech bubble's lines step by step and waits for a tap or the back key after each one.
 * SetContents stores the lines and starts the StartRunningText coroutine, which holds until Show
 * activates the bubble, so the two can be called in either order. The coroutine raises
 * waitForInput once a line is fully shown, and Update lowers it on input. isInTextRunning bars a
 * second text until the last line is tapped away or Cancel runs; the callback is called only after
 * a full run.
 */
#include "levels/story/Dialog.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "ui/UIManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;

namespace {
constexpr const char* kTag = "[Dialog]";

// The five characters after a "<" (fewer at the end of the line).
std::string Peek5(const std::string& line, size_t from) {
    return from < line.size() ? line.substr(from, 5) : std::string();
}

// In UTF-8 the bytes after a character's first have the top bits 10, so é (C3 A9) is one lead byte
// and one continuation byte.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

// Moves forward by at least one byte while text is left, which is what lets the calling loops end.
// If an 11-byte color tag, Hi, and an 8-byte closing tag are followed by a full stop, the first
// step returns 21 and the next 22.
size_t Dialog::NextStep(const std::string& line, size_t cursor) {
    const size_t n = line.size();
    if (cursor >= n) return n;
    char c = line[cursor++];
    if (c == '<') {
        // depth counts the open color and size tags; opened and closed count the brackets. The run
        // ends when no such tag is open and the bracket counts match, so a bold tag is a step of
        // its own and the text after it types normally.
        int depth = 0, opened = 0, closed = 0;
        while (true) {
            if (c == '<') {
                std::string next = Peek5(line, cursor);
                if (next.find('/') != std::string::npos) --depth;
                else if (next.find("color") != std::string::npos || next.find("size") != std::string::npos) ++depth;
                ++opened;
            } else if (c == '>') {
                ++closed;
            }
            if (!(depth > 0 || opened != closed) || cursor >= n) break;
            c = line[cursor++];
        }
        return cursor;
    }
    if (c == '\\') {
        if (cursor < n) ++cursor;  // the pair shows in one step; a trailing backslash alone
        return cursor;
    }
    while (cursor < n && IsContinuationByte(line[cursor])) ++cursor;
    return cursor;
}

std::vector<std::string> Dialog::TypingSteps(const std::string& line) {
    std::vector<std::string> steps;
    for (size_t cursor = 0; cursor < line.size();) {
        cursor = NextStep(line, cursor);
        steps.push_back(line.substr(0, cursor));
    }
    return steps;
}

void Dialog::Awake() {
    SingletonComponent<Dialog>::Awake();
    if (IsDuplicate()) return;
    // The bubble starts hidden, which also holds back a text given before Show.
    if (ContentDialog) ContentDialog->SetActive(false);
}

bool Dialog::SetContent(const std::string& content, std::function<void()> callback, const engine::Object* owner) {
    return SetContents({content}, std::move(callback), owner);
}

bool Dialog::SetContents(std::vector<std::string> lines, std::function<void()> callback, const engine::Object* owner) {
    if (isInTextRunning) {
        Logger::Warning("A line is still running; the new one is ignored", kTag);
        return false;
    }
    contents = std::move(lines);
    Start(std::move(callback), owner);
    return true;
}

void Dialog::Start(std::function<void()> callback, const engine::Object* owner) {
    // Running from the moment the line is given, so a second trigger cannot start another.
    isInTextRunning = true;
    // Both are stored before the coroutine starts, because its last steps read and clear them.
    callback_ = std::move(callback);
    owner_ = owner;
    routine_ = StartRoutine(StartRunningText());
}

void Dialog::Cancel(const engine::Object* owner) {
    // owner_ is null once a text has ended, so a late call with an owner leaves the bubble alone.
    // A call without an owner stops whichever line is running.
    if (owner && owner_ != owner) return;
    if (routine_) StopRoutine(routine_);
    routine_ = {};
    callback_ = nullptr;
    owner_ = nullptr;
    isInTextRunning = false;
    waitForInput = false;
    Hide();
}

void Dialog::OnDisable() {
    // The typing routine ends with the object; a line left "running" would lock every later one.
    if (isInTextRunning) Cancel();
}

void Dialog::Show(engine::Vector3 worldPosition, bool /*showAvatar*/) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        Logger::Error("No main camera to place the bubble", kTag);
    } else if (CanvasRectTransform) {
        engine::Vector3 vp = camera->WorldToViewportPoint(worldPosition);
        engine::Rect root = CanvasRectTransform->rect();
        const float W = root.width, H = root.height;
        // Viewport coordinates run from 0 to 1 and the result is measured from the canvas centre:
        // with H 1920 and vp.y 0.75 the bubble goes to 1440 - 960 = 480. The bubble follows the
        // character only in height, the tail only sideways.
        if (DialogRectTransfrom) {
            engine::Vector2 p = DialogRectTransfrom->anchoredPosition();
            DialogRectTransfrom->SetAnchoredPosition({p.x, H * vp.y - H / 2});
        }
        if (TailRectTransfrom) {
            engine::Vector2 p = TailRectTransfrom->anchoredPosition();
            TailRectTransfrom->SetAnchoredPosition({W * vp.x - W / 2, p.y});
        }
    }
    // Done even without a camera, since a bubble left hidden would keep the coroutine waiting.
    if (ContentDialog) ContentDialog->SetActive(true);
    waitForInput = false;
}

void Dialog::Hide() {
    if (ContentDialog) ContentDialog->SetActive(false);
}

namespace {
// A touch that presses a button (the header's pause) is the button's, not the line's.
bool OnButton(engine::Vector2 screen) {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    // Only the first hit decides. Other UI or a disabled button in front leaves the touch to the
    // line.
    for (const auto& hit : events->RaycastAll(screen)) {
        if (!hit.isUI) break;
        auto* button = hit.gameObject->GetComponentInParent<engine::Button>();
        return button && button->interactable;
    }
    return false;
}

// While a popup is up or a screen changes, taps and the back key belong to them.
bool ScreensBusy() {
    UIManager* ui = UIManager::Instance();
    return ui && (ui->IsBusy() || ui->GetTopPopup());
}
}  // namespace

void Dialog::Update() {
    // Input during typing is dropped here, so a tap neither skips the typing nor counts for the
    // wait that follows.
    if (!waitForInput) return;
    // The tap or back key that opens or closes a popup lands while it is up or moving.
    if (ScreensBusy()) return;
    // The mouse is touch 0.
    bool tapped = engine::Input::BackPressed();
    for (const auto& t : engine::Input::touches())
        if (t.phase == engine::TouchPhase::Began && !OnButton(t.position)) tapped = true;
    if (tapped) waitForInput = false;
}

engine::Routine Dialog::StartRunningText() {
    if (Content) Content->SetText("");
    while (!ContentDialog || !ContentDialog->activeSelf()) {
        if (!ContentDialog) Logger::Error("The bubble has no ContentDialog", kTag);
        co_await engine::WaitForSeconds{timeSpeed};
    }
    isInTextRunning = true;
    if (waitingIcon) waitingIcon->SetActive(false);
    // A copy, because the loop's references must stay valid across the waits even if contents is
    // assigned meanwhile.
    const std::vector<std::string> lines = contents;
    for (const std::string& line : lines) {
        size_t cursor = 0;
        if (Content) Content->SetText("");
        // An empty line has no steps and goes straight to the wait for a tap. At a timeSpeed of
        // 0.2, ten steps take about two seconds.
        while (cursor < line.size()) {
            cursor = NextStep(line, cursor);
            if (Content) Content->SetText(line.substr(0, cursor));
            co_await engine::WaitForSeconds{timeSpeed};
        }
        if (OnTextWaiting) OnTextWaiting->Raise();
        if (waitingIcon) waitingIcon->SetActive(true);
        waitForInput = true;
        while (waitForInput) co_await engine::NextFrame{};
    }
    // The state is cleared and the bubble hidden before the callback, so the callback can give and
    // show the next text without having it refused or hidden.
    isInTextRunning = false;
    owner_ = nullptr;
    routine_ = {};
    Hide();
    // Moved to a local first, since the callback may store a new one through SetContents.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback();
}

}  // namespace Marrowick
