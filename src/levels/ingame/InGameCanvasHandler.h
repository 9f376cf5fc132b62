/*
 * Declares the handler that takes a level's result through its animation and passes control on by
 * raising event channels, each of which may be left null.
 */
#pragma once
// The in-game canvas: the scene's character, the entrance and the win animations.
#include <functional>
#include <string>

#include "core/events/Channels.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/MenuItem.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace Marrowick {

class DrawController;
class RoundInfo;
class SaveGameData;

class InGameCanvasHandler : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> CanvasIG;
    engine::Ref<engine::Animator> IGAnimator;
    StringEvent* CinematicEvent = nullptr;
    BasicEvent* SwitchCamera = nullptr;
    BasicEvent* EndProgressEvent = nullptr;
    // Parent of the result item; its old children are destroyed before a new item is requested.
    engine::Ref<engine::Transform> finalItem;
    RoundInfo* roundInfo = nullptr;

    void Awake() override;
    void OnResultRaise(bool result);
    // item points to a JSON template, or is null when there is none to show.
    void OnItemRequested(void* item);
    void ShowAnimation(const std::string& trigger);
    void OnEndAnimation();
    void OnEndEntranceAnimation();
    const std::string& LastTrigger() const { return lastTrigger_; }

private:
    void OnClipEnd(const std::string& state);
    // Trigger whose end is still awaited; empty when no animation is pending.
    std::string lastTrigger_;
    bool hooked_ = false;
};

}  // namespace Marrowick
