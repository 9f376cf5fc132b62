#pragma once
// The level number and the hearts in the in-game header.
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

class LevelHUD : public engine::Behaviour {
public:
    engine::Ref<engine::Text> Level;
    RoundInfo* roundInfo = nullptr;
    void OnEnable() override;
    void Update() override;

private:
    int shown_ = -1;
};

}  // namespace Marrowick
