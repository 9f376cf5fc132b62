#pragma once
// The in-game menu: the scene with its character, a heart per showing after the first.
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

class InGameMenu : public MenuItem {
public:
    BoolEvent* EraseEvent = nullptr;
    SaveGameData* gameData = nullptr;
    RoundInfo* roundInfo = nullptr;

    MenuType GetMenuType() override { return MenuType::MENU_INGAME; }
    void OnEnable() override;
    void OnDrawButtonPressed();
};

}  // namespace Marrowick
