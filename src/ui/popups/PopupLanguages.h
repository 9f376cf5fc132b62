/*
 * Declares the popup that identifies itself as POPUP_LANGUAGE. It keeps its button objects in one
 * vector and takes clicks by the game object that was pressed, so a click handler has to work out
 * the language from that object.
 */
#pragma once
// The language list.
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

class PopupLanguages : public PopupItem {
public:
    LanguageData* languageData = nullptr;
    std::string LanguagePref;  // template of one language button
    engine::Ref<engine::Transform> Content;
    bool isStarted = false;
    // Starts at -1, which is no valid vector position, so it must be checked before it is used as
    // an index.
    int activeIndex = -1;
    std::vector<engine::Ref<engine::GameObject>> buttons;

    MenuType GetMenuType() override { return MenuType::POPUP_LANGUAGE; }
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnButtonClick(engine::GameObject* button);

private:
    void RefreshButtons();
    bool switching_ = false;
};

}  // namespace Marrowick
