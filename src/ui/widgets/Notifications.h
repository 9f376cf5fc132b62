#pragma once
// Banners that show a text and play their animation: Notification ("show", used by the menu
// manager's Notify) and UIMessageNotify ("Show").
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace Marrowick {

class Notification : public engine::Behaviour {
public:
    engine::Ref<engine::Text> notificationText;
    engine::Ref<engine::Animator> animator;
    void Awake() override;
    void ShowNotification(std::string content);
};

class UIMessageNotify : public engine::Behaviour {
public:
    engine::Ref<engine::Text> content;
    engine::Ref<engine::Animator> animator;
    void Awake() override;
    void OnMessageNotify(std::string message);
};

}  // namespace Marrowick
