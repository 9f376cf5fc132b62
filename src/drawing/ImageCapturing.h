#pragma once
// Captures the drawing's area of the main camera's picture after each stroke (raising a
// 64 x 64 nearest-neighbour copy) and, at the end of a level, hands the last capture to the
// level record and the drawing store (the one writer of the picture). A session or an erase
// starts with no capture; after an undo the board asks for a capture of what remains.
#include <memory>

#include "core/events/Channels.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"
#include "core/MenuType.h"

namespace engine {
class Animator;
class Camera;
}  // namespace engine

namespace Marrowick {
class RoundInfo;

class ImageCapturing : public engine::Behaviour {
public:
    static constexpr float MAX_RT_SIZE = 512.0f;

    // Scene.
    RoundInfo* roundInfo = nullptr;
    TextureEvent* PredictTextureEvent = nullptr;
    std::shared_ptr<engine::RenderTexture> renderTexture;  // made at creation when the scene gives none

    // State.
    std::shared_ptr<engine::Texture2D> cachedTexture;
    std::shared_ptr<engine::Texture2D> defaultTexture;
    engine::Vector2 screenRatio{1, 1};

    void Awake() override;
    void OnImageCaptureRequest(engine::Rect boundary);
    void OnEndSession(bool isPredictCorrect);
    // Forgets the last capture (a new session, an erase).
    void ClearCapture() { cachedTexture.reset(); }
    void OnEraseEvent(bool) { ClearCapture(); }

    // screenRatio for a screen of that size.
    static engine::Vector2 RatioFor(float screenWidth, float screenHeight);
    const std::shared_ptr<engine::Texture2D>& LastCopy() const { return lastCopy_; }
    // The picture handed to the level record at the last end of session (kept alive here).
    const std::shared_ptr<engine::Texture2D>& ShareImage() const { return shareImage_; }

private:
    std::shared_ptr<engine::Texture2D> lastCopy_, shareImage_;
};

// Gives the replay camera its target image when enabled.
class AutoDrawCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> autoDrawCamera;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    void OnEnable() override;
};

// Shows the white drawing board with the drawing screen.
class WhiteBoard : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    void Awake() override;
    void OnPushMenu(MenuType type);
    void OnPopMenu(MenuType type);
};

// Widens the camera's view on screens taller than 9:16.
class CameraScale : public engine::Behaviour {
public:
    float _startSize = 6;
    engine::Ref<engine::Camera> _mainCamera;
    void Start() override;
    void CalculateResolution();
    // The half-height for a start size on a screen of that size.
    static float ScaledSize(float startSize, float screenWidth, float screenHeight);
};

}  // namespace Marrowick
