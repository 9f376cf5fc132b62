/*
 * Declares a popup whose two answers are callbacks handed over through SetInfo. A press on either
 * button uses up both, so the popup needs a new SetInfo before it can ask again.
 */
#pragma once
// A question with confirm and cancel.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/events/Channels.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "ui/MenuItem.h"

namespace engine {
class Text;
class UIImage;
class Button;
class Texture2D;
}  // namespace engine

namespace Marrowick {

class LanguageData;
class RoundInfo;

class PopupConfirmation : public PopupItem {
public:
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Description;
    // Empty until SetInfo fills it and again after either button, so it is tested before being
    // called.
    std::function<void()> okAction;
    std::function<void()> cancelAction;

    MenuType GetMenuType() override { return MenuType::POPUP_CONFIRMATION; }
    void SetInfo(const std::string& title, const std::string& description, std::function<void()> okCallback,
                 std::function<void()> cancelCallback);
    void OnConfirmButtonPressed();
    void OnCancelButtonPressed();
    void OnBackPressed() override { OnConfirmButtonPressed(); }
};

}  // namespace Marrowick
