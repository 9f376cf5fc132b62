#pragma once
// Leaving the game (the back key on the home screen).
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

class PopupExit : public PopupItem {
public:
    engine::Ref<engine::GameObject> crossPromoButton;
    MenuType GetMenuType() override { return MenuType::POPUP_EXIT; }
    void OnEndPlayingAnimShow() override;
    void OnConfirmExit();
};

}  // namespace Marrowick
