/*
 * Converts points between world, viewport and target pixels for an orthographic view. PixelRect()
 * clamps the viewport to the target and Aspect() follows from the clamped size. The matrix and the
 * point conversions derive the same half-width from it, so drawing and picking agree.
 */
#include "engine/gfx/CameraView.h"

#include <cmath>

#include "engine/ui/Screen.h"

namespace engine {

Vector2 CameraView::ScreenSize() {
    return {static_cast<float>(std::max(Screen::width(), 1)), static_cast<float>(std::max(Screen::height(), 1))};
}
void CameraView::SetScreenSize(int width, int height) { Screen::SetSize(std::max(width, 1), std::max(height, 1)); }

CameraView CameraView::ScreenOverlay(Vector2 size) {
    CameraView v;
    // Half the pixel height as view size makes one world unit one pixel: on an 800 x 600 target
    // the view spans x 0..800 and y 0..600.
    v.orthographicSize = size.y / 2;
    v.position = {size.x / 2, size.y / 2, -10};
    v.clearFlags = CameraClearFlags::Nothing;
    return v;
}

Vector2 CameraView::TargetSize() const {
    if (targetTexture) return {static_cast<float>(targetTexture->Width()), static_cast<float>(targetTexture->Height())};
    return ScreenSize();
}

Rect CameraView::PixelRect(Vector2 t) const {
    // Clamp the viewport to the target like GL scissoring would.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    // A rect with x = -0.25 and width 0.5 is cut to 0..0.25, which is 200 pixels of an 800 pixel
    // target.
    return {x0 * t.x, y0 * t.y, std::max(0.0f, x1 - x0) * t.x, std::max(0.0f, y1 - y0) * t.y};
}

float CameraView::Aspect(Vector2 t) const {
    const Rect r = PixelRect(t);
    return r.height > 0 ? r.width / r.height : 1;
}

Matrix4x4 CameraView::ViewProjection(Vector2 t) const {
    const float h = orthographicSize, w = orthographicSize * Aspect(t);
    // Looking down +z from the camera: distance d = z - position.z maps near..far to -1..1.
    Matrix4x4 m;
    m.At(0, 0) = 1 / w;
    m.At(0, 3) = -position.x / w;
    m.At(1, 1) = 1 / h;
    m.At(1, 3) = -position.y / h;
    const float span = farClipPlane - nearClipPlane;
    m.At(2, 2) = 2 / span;
    // With position.z = -10, near 0.3 and far 1000, world z = -9.7 gives (-19.4 + 19.4) / 999.7 -
    // 1 = -1, the near plane.
    m.At(2, 3) = (-2 * position.z - 2 * nearClipPlane) / span - 1;
    return m;
}

Vector3 CameraView::WorldToViewportPoint(Vector3 p, Vector2 t) const {
    const float h = orthographicSize, w = orthographicSize * Aspect(t);
    return {(p.x - position.x) / (2 * w) + 0.5f, (p.y - position.y) / (2 * h) + 0.5f, p.z - position.z};
}

Vector3 CameraView::ViewportToWorldPoint(Vector3 v, Vector2 t) const {
    const float h = orthographicSize, w = orthographicSize * Aspect(t);
    return {position.x + (v.x - 0.5f) * 2 * w, position.y + (v.y - 0.5f) * 2 * h, position.z + v.z};
}

Vector3 CameraView::WorldToScreenPoint(Vector3 p, Vector2 t) const {
    const Vector3 v = WorldToViewportPoint(p, t);
    const Rect r = PixelRect(t);
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 CameraView::ScreenToWorldPoint(Vector3 s, Vector2 t) const {
    const Rect r = PixelRect(t);
    // A viewport without width or height cannot be inverted, so that axis falls back to the
    // middle.
    const Vector3 v{r.width > 0 ? (s.x - r.x) / r.width : 0.5f, r.height > 0 ? (s.y - r.y) / r.height : 0.5f, s.z};
    return ViewportToWorldPoint(v, t);
}

}  // namespace engine
