#pragma once
// The speech bubble: places itself over a character and types its lines one step at a time,
// a coloured or sized word with its markup in one step; waits for a tap after each line.
#include <functional>
#include <string>
#include <vector>

#include "core/Singletons.h"
#include "core/events/GameEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Marrowick {

class Dialog : public Quillfen::Utilities::SingletonComponent<Dialog> {
public:
    BasicEvent* OnTextWaiting = nullptr;
    engine::Ref<engine::GameObject> ContentDialog;
    engine::Ref<engine::RectTransform> CanvasRectTransform;
    engine::Ref<engine::RectTransform> DialogRectTransfrom;
    engine::Ref<engine::RectTransform> TailRectTransfrom;
    engine::Ref<engine::Text> Content;
    engine::Ref<engine::GameObject> waitingIcon;
    float timeSpeed = 0.2f;
    std::vector<std::string> contents;
    bool waitForInput = false;
    bool isInTextRunning = false;

    // Ignored (false) while a text runs; the callback of an ignored line never runs.
    // `owner`: the object whose leaving cancels the line (see Cancel).
    bool SetContent(const std::string& content, std::function<void()> callback, const engine::Object* owner = nullptr);
    bool SetContents(std::vector<std::string> lines, std::function<void()> callback,
                     const engine::Object* owner = nullptr);
    void Show(engine::Vector3 worldPosition, bool showAvatar);
    void Hide();
    // Stops the running line and forgets its callback; with an owner, only that owner's line.
    void Cancel(const engine::Object* owner = nullptr);
    bool IsRunningFor(const engine::Object* owner) const { return isInTextRunning && owner_ == owner; }

    // One typing step: from `cursor`, the end of the text shown after the step. A "<" takes
    // the whole markup run, a backslash its next character, a multi-byte character all its
    // bytes; every read stops at the end of the line.
    static size_t NextStep(const std::string& line, size_t cursor);
    // Every text a line shows while it types, in order.
    static std::vector<std::string> TypingSteps(const std::string& line);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine StartRunningText();
    void Start(std::function<void()> callback, const engine::Object* owner);

    std::function<void()> callback_;
    const engine::Object* owner_ = nullptr;
    engine::RoutineHandle routine_;
};

}  // namespace Marrowick
