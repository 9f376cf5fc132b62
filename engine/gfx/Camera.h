#pragma once
// Camera component: a CameraView whose position follows its object's Transform.
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/CameraView.h"

namespace engine {

class Camera : public Behaviour, public CameraView {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Conversions use the Transform's current position.
    Vector3 WorldToScreenPoint(Vector3 world) const {
        Sync();
        return CameraView::WorldToScreenPoint(world);
    }
    Vector3 ScreenToWorldPoint(Vector3 screen) const {
        Sync();
        return CameraView::ScreenToWorldPoint(screen);
    }
    Vector3 WorldToViewportPoint(Vector3 world) const {
        Sync();
        return CameraView::WorldToViewportPoint(world);
    }
    Vector3 ViewportToWorldPoint(Vector3 v) const {
        Sync();
        return CameraView::ViewportToWorldPoint(v);
    }
    Vector3 WorldToScreenPoint(Vector3 w, Vector2 size) const {
        Sync();
        return CameraView::WorldToScreenPoint(w, size);
    }
    Vector3 ScreenToWorldPoint(Vector3 s, Vector2 size) const {
        Sync();
        return CameraView::ScreenToWorldPoint(s, size);
    }
    Vector3 WorldToViewportPoint(Vector3 w, Vector2 size) const {
        Sync();
        return CameraView::WorldToViewportPoint(w, size);
    }
    Vector3 ViewportToWorldPoint(Vector3 v, Vector2 size) const {
        Sync();
        return CameraView::ViewportToWorldPoint(v, size);
    }

    // Renders this camera now (outside the frame's pass), over the current draw items.
    void Render();

    // Enabled cameras on active objects, in enabling order.
    // The enabled cameras, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    // The first of them tagged "MainCamera", else the first of them; null when none.
    static Camera* main();

    // position = the Transform's world position.
    void Sync() const;
};

}  // namespace engine
