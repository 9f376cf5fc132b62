#pragma once
// The characters' speech bubble: types a line out step by step (a coloured or sized word,
// markup and all, in one step), waits for a tap after each line, then hides and calls back.
// Character speaks the level's line when the in-game menu gains focus and opens the drawing
// screen at its end, only while the in-game menu is still the current screen.
#include <functional>
#include <string>
#include <vector>

#include "core/events/Channels.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/MenuType.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Marrowick {
class RoundInfo;

class Dialog : public engine::Behaviour {
public:
    static Dialog* Instance() { return instance_.Get(); }

    BasicEvent* OnTextWaiting = nullptr;
    engine::GameObject* ContentDialog = nullptr;
    engine::RectTransform* CanvasRectTransform = nullptr;
    engine::RectTransform* DialogRectTransfrom = nullptr;
    engine::RectTransform* TailRectTransfrom = nullptr;
    engine::Text* Content = nullptr;
    engine::GameObject* waitingIcon = nullptr;
    float timeSpeed = 0.2f;
    std::vector<std::string> contents;
    bool waitForInput = false;
    bool isInTextRunning = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void SetContent(const std::string& content, std::function<void()> callback);
    void SetContents(std::vector<std::string> lines, std::function<void()> callback);
    void Show(engine::Vector3 worldPosition, bool showAvatar);
    void Hide();
    // Stops a running line without its callback (the screen that asked for it has gone).
    void Cancel();

    // The steps in which a line appears (pure: markup runs come whole).
    static std::vector<std::string> TypingSteps(const std::string& line);

private:
    engine::Routine StartRunningText(std::function<void()> callback);
    static inline engine::Ref<Dialog> instance_;
    engine::RoutineHandle running_;
};

class Character : public engine::Behaviour {
public:
    RoundInfo* roundInfo = nullptr;
    std::string defaultTrigger = "idle";
    bool autoTriggerDialog = false;
    MenuTypeEvent* MenuFocus = nullptr;     // the menu manager's focus channel
    MenuTypeEvent* MenuDefocus = nullptr;   // its defocus channel: leaving cancels the line

    void Awake() override;
    void OnEnable() override;
    void OnMenuFocus(MenuType type);
    void OnMenuDefocus(MenuType type);
    void TriggerDialog();
    std::string ProcessContent(const std::string& content) const;
    void OnDialogDone();
};

}  // namespace Marrowick
