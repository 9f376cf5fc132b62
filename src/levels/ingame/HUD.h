#pragma once
// The header above the menus.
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

// The header above the menus: the main variant on home screens, the in-game one (with
// the pause button) on the in-game and drawing screens until the win.
class HUD : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> MainHUD;
    engine::Ref<engine::GameObject> InGameHUD;

    void OnPushMenuEvent(MenuType type);
    void OnResultRaise(bool result);
    void OnSettingButtonPressed();
    void OnPlusButtonPressed();
    void OnPauseButtonPressed();
};

}  // namespace Marrowick
