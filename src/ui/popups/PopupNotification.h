/*
 * Declares a popup that shows any message: the caller passes both strings in one SetInfo call.
 */
#pragma once
// A title and a text with a close button.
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

class PopupNotification : public PopupItem {
public:
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Description;
    MenuType GetMenuType() override { return MenuType::POPUP_NOTIFICATION; }
    // The title comes first. Both parameters have the same type, so swapped arguments still
    // compile and show the texts in each other's place.
    void SetInfo(const std::string& title, const std::string& description);
};

}  // namespace Marrowick
