#pragma once
// The share card: the drawing, its name and phrase, captured and handed to the share channel.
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

class PopupShare : public PopupItem {
public:
    engine::Ref<engine::Text> ItemName;
    engine::Ref<engine::GameObject> picture;  // a RawImage showing the drawing
    engine::Ref<engine::Text> EndGamePhrase;
    RoundInfo* roundInfo = nullptr;
    BasicEvent* ShareEvent = nullptr;
    BasicEvent* StorageExceptionEvent = nullptr;
    engine::Ref<engine::GameObject> badge;
    engine::Ref<engine::Graphic> cardBackground;
    engine::Color cardColor = engine::Color::White();
    engine::Rect offsetRect;

    MenuType GetMenuType() override { return MenuType::POPUP_SHARE; }
    void OnEnable() override;
    void Start() override;
    void OnEndPlayingAnimShow() override;
    void OnBackPressed() override {}

    // The centred square of a screen: x 0, y (height - width) / 2, side = width.
    static engine::Rect CenteredSquare(int screenWidth, int screenHeight);

private:
    engine::Routine CaptureAndShare();
};

}  // namespace Marrowick
