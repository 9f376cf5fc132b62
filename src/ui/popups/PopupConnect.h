/*
 * Declares the popup that offers a login and closes itself when OnLoginSuccess is called.
 */
#pragma once
// The invitation to log in, with its reward.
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

class PopupConnect : public PopupItem {
public:
    engine::Ref<engine::Text> plusNumber;
    // Null until it is set, for instance through the field registered under the same name.
    BasicEvent* FBLoginEvent = nullptr;
    MenuType GetMenuType() override { return MenuType::POPUP_CONNECT; }
    void OnEnable() override;
    void OnFacebookLoginPressed();
    // Takes the same path as the registered close call, so closing is handled in one place.
    void OnLoginSuccess() { OnCloseButton(); }
};

}  // namespace Marrowick
