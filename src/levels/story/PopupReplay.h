#pragma once
// The replay of a won level: the scene through the live camera picture, the player's saved
// strokes drawn again, draw again for a heart, share once then directly.
#include <memory>
#include <optional>
#include <string>

#include "drawing/Points.h"
#include "ui/MenuItem.h"

namespace engine {
class Text;
class RawImage;
class RenderTexture;
class Texture2D;
}  // namespace engine

namespace Marrowick {

class RoundInfo;
class SaveGameData;

class PopupReplay : public PopupItem {
public:
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::RawImage> renderImage;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    BoolEvent* ActiveCameraRenderTexture = nullptr;
    PointsInfoEvent* AutoDrawingEvent = nullptr;
    // Switches the drawing module off again (it was switched on to replay), raised before the
    // erase: the replay stops and its lines go back to the pool.
    BasicEvent* StopAutoDrawingEvent = nullptr;
    BoolEvent* EraseEvent = nullptr;
    RoundInfo* roundInfo = nullptr;
    SaveGameData* gameData = nullptr;
    BasicEvent* ShareEvent = nullptr;
    std::string itemName;
    std::optional<PointsInfo> pointsInfo;
    bool isShowPopupShare = false;
    int strokeFileReads = 0;  // how often a stroke file was read (for the tests)
    // The level that was current before the level select made the replayed one current; it is
    // current again when the popup closes without Draw again. -1: leave the level as it is.
    int returnLevel = -1;

    MenuType GetMenuType() override { return MenuType::POPUP_REPLAY; }
    void LoadPointsInfo();
    void InitRenderImage();
    void OnEndPlayingAnimShow() override;
    void OnReplay();
    void OnShareButtonPressed();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool redrawing_ = false;  // Draw again closed this showing: its level stays current
};

}  // namespace Marrowick
