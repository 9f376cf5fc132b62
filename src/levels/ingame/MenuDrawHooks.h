#pragma once
// Services of other subsystems the drawing screen asks.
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

// Services of other subsystems the drawing screen asks (empty ones count as absent).
struct MenuDrawHooks {
    std::function<bool()> isRewardedVideoReady;
    // Registers a call for when a rewarded video has loaded; called once per drawing screen.
    std::function<void(std::function<void()>)> addRewardedVideoLoaded;
    // The short system toast.
    std::function<void(const std::string&)> showToast;
    static MenuDrawHooks& Get();
};

}  // namespace Marrowick
