/*
 * Renders the main camera off screen, cuts out the drawing's rectangle and keeps it until the
 * session ends, when it goes to the round record and the store. Awake has to come first, since
 * captures rely on its ratio and target texture and the session end on its white fallback. The
 * remaining components give a camera its target, trigger the board's animation and fit the view to
 * the screen.
 */
#include "drawing/ImageCapturing.h"

#include <cmath>

#include "core/Logger.h"
#include "drawing/DrawingData.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/Screen.h"
#include "progress/RoundInfo.h"
#include "core/MenuType.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;

// Caps the height at 512 and scales both axes equally: 1080 x 1920 gives 512 / 1920, about 0.267,
// and so a 288 x 512 texture. The early return also keeps zero sizes out of the divisions.
engine::Vector2 ImageCapturing::RatioFor(float w, float h) {
    if (h <= MAX_RT_SIZE || w <= 0) return {1, 1};
    return {w * MAX_RT_SIZE / h / w, MAX_RT_SIZE / h};
}

void ImageCapturing::Awake() {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    screenRatio = RatioFor(w, h);
    if (screenRatio.y != 1)
        Logger::Warning("ratio " + std::to_string(screenRatio.x) + ", " + std::to_string(screenRatio.y),
                        "[RenderTextureRatio]");
    // A texture from the scene is kept. The lower bound of one matters on very narrow screens,
    // where rounding could give zero.
    if (!renderTexture && w > 0 && h > 0)
        renderTexture = engine::RenderTexture::Create(std::max(1, static_cast<int>(std::lround(w * screenRatio.x))),
                                                      std::max(1, static_cast<int>(std::lround(h * screenRatio.y))));
    defaultTexture = engine::Texture2D::Solid({255, 255, 255, 255});
}

void ImageCapturing::OnImageCaptureRequest(engine::Rect b) {
    // Measured in screen pixels, before scaling.
    if (b.width < 64 || b.height < 64) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam || !renderTexture) return;
    const engine::Rect r{b.x * screenRatio.x, b.y * screenRatio.y, b.width * screenRatio.x, b.height * screenRatio.y};
    auto previousTarget = cam->targetTexture;
    cam->targetTexture = renderTexture;
    cam->Render();
    // ReadPixels reads the active render texture, so the old one is saved here and put back
    // afterwards, as is the camera's target.
    engine::RenderTexture* previous = engine::RenderTexture::Active();
    engine::RenderTexture::SetActive(renderTexture.get());
    cachedTexture.reset();
    const int w = std::max(1, static_cast<int>(r.width)), h = std::max(1, static_cast<int>(r.height));
    auto capture = engine::Texture2D::Create(w, h, engine::TextureFormat::RGB24);
    capture->EditBitmap().Fill({255, 255, 255, 255});  // beyond the picture: white
    capture->ReadPixels(r, 0, 0);
    cachedTexture = capture;
    // Listeners get a raw pointer, so this member keeps the copy alive until the next capture
    // replaces it.
    lastCopy_ = std::make_shared<engine::Texture2D>(engine::ScaleNearest(capture->GetBitmap(), 64, 64));
    engine::RenderTexture::SetActive(previous);
    cam->targetTexture = previousTarget;
    if (PredictTextureEvent) PredictTextureEvent->Raise(lastCopy_.get());
}

void ImageCapturing::OnEndSession(bool) {
    if (!roundInfo) return;
    // Read before the move below empties cachedTexture; it later keeps the white fallback out of
    // the store.
    const bool captured = static_cast<bool>(cachedTexture);
    shareImage_ = captured ? std::move(cachedTexture) : defaultTexture;
    cachedTexture.reset();
    roundInfo->ShareImage = shareImage_;
    // The picture is already assigned, so a failed name lookup or store loses only the steps after
    // it.
    try {
        roundInfo->ShareItemName = roundInfo->GetCurrentItemNameWithPrefix();
        if (captured)
            if (auto* store = DrawingData::Instance())
                store->AddDrawing(roundInfo->GetExactCurrentItemName(), shareImage_.get());
    } catch (const std::exception& e) {
        Logger::Error(e.what(), "[ImageCapturing]");
    }
}

void AutoDrawCamera::OnEnable() {
    if (autoDrawCamera && !autoDrawCamera->targetTexture) autoDrawCamera->targetTexture = renderTexture;
}

void WhiteBoard::Awake() {
    if (!animator) animator = gameObject()->GetComponent<engine::Animator>();
}
void WhiteBoard::OnPushMenu(MenuType type) {
    if (animator && type == MenuType::MENU_DRAW) animator->SetTrigger("Show");
}
void WhiteBoard::OnPopMenu(MenuType type) {
    if (animator && type == MenuType::MENU_DRAW) animator->SetTrigger("Hide");
}

float CameraScale::ScaledSize(float startSize, float w, float h) {
    // 0.5625 is 9 / 16. At 1080 x 2160 the aspect is 0.5, so a size of 6 becomes 6.75 and the
    // visible width stays the same.
    if (w <= 0 || h <= 0) return startSize;
    const float a = w / h;
    return 0.5625f / a >= 1 ? startSize * 0.5625f / a : startSize;
}

void CameraScale::Start() {
    _mainCamera = gameObject()->GetComponent<engine::Camera>();
    if (!_mainCamera) return;
    // Saved once, so repeated calls to CalculateResolution scale from the original size and do not
    // compound.
    _startSize = _mainCamera->orthographicSize;
    CalculateResolution();
}

void CameraScale::CalculateResolution() {
    if (_mainCamera)
        _mainCamera->orthographicSize = ScaledSize(_startSize, static_cast<float>(engine::Screen::width()),
                                                   static_cast<float>(engine::Screen::height()));
}

}  // namespace Marrowick
