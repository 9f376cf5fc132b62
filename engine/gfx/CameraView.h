#pragma once
// Orthographic camera looking down +z: what it sees, where it draws, how it clears.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"

namespace engine {

enum class CameraClearFlags {
    SolidColor,  // colour and depth
    Depth,       // depth only: the image keeps what was drawn before
    Nothing,
};

class CameraView {
public:
    float orthographicSize = 5;  // half-height of the view in world units
    Vector3 position{0, 0, -10};
    float depth = 0;                               // lower depths render first
    uint32_t cullingMask = 0xFFFFFFFFu;            // bit n: draw items on layer n
    std::shared_ptr<RenderTexture> targetTexture;  // null: the screen
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0, 0, 0, 1};
    Rect rect{0, 0, 1, 1};  // viewport, normalised within the target
    float nearClipPlane = 0.3f, farClipPlane = 1000;

    // Pixel size of the target: the target texture, else the screen.
    Vector2 TargetSize() const;
    Rect PixelRect(Vector2 targetSize) const;
    Rect PixelRect() const { return PixelRect(TargetSize()); }
    float Aspect(Vector2 targetSize) const;
    float Aspect() const { return Aspect(TargetSize()); }
    // World to clip space.
    Matrix4x4 ViewProjection(Vector2 targetSize) const;

    // Screen points are target pixels (bottom-left origin) with z = distance in front of the camera;
    // viewport points are 0..1 across the camera's rect.
    Vector3 WorldToViewportPoint(Vector3 world, Vector2 targetSize) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport, Vector2 targetSize) const;
    Vector3 WorldToScreenPoint(Vector3 world, Vector2 targetSize) const;
    Vector3 ScreenToWorldPoint(Vector3 screen, Vector2 targetSize) const;
    Vector3 WorldToViewportPoint(Vector3 world) const { return WorldToViewportPoint(world, TargetSize()); }
    Vector3 ViewportToWorldPoint(Vector3 v) const { return ViewportToWorldPoint(v, TargetSize()); }
    Vector3 WorldToScreenPoint(Vector3 world) const { return WorldToScreenPoint(world, TargetSize()); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return ScreenToWorldPoint(screen, TargetSize()); }

    // A view of the screen in pixels (world (0, 0) = bottom-left pixel corner) that keeps what is there.
    static CameraView ScreenOverlay(Vector2 screenSize);

    // Screen size used for cameras without a target: engine::Screen, which the graphics device
    // sets to its logical screen.
    static Vector2 ScreenSize();
    static void SetScreenSize(int width, int height);
};

}  // namespace engine
