/*
 * Holds the text of a name field between its edits and the press of OK, when OnOKButtonPressed
 * reads it.
 */
#pragma once
// The player's name.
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

class PopupName : public PopupItem {
public:
    // The key the name is saved under; if it changes, names stored under the old key are no longer
    // found.
    static constexpr const char* PLAYER_NAME = "PLAYER_NAME";
    std::string playerName;
    MenuType GetMenuType() override { return MenuType::POPUP_NAME; }
    void OnInputValueChanged(std::string input) { playerName = std::move(input); }
    void OnOKButtonPressed();
};

}  // namespace Marrowick
