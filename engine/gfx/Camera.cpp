/*
 * Tracks enabled cameras in one process-wide list and copies the Transform's position into the
 * view before rendering.
 */
#include "engine/gfx/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/gfx/GraphicsDevice.h"

namespace engine {

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

void Camera::OnEnable() {
    auto& l = Cameras();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Camera::OnDisable() {
    auto& l = Cameras();
    // The list holds raw pointers, so a camera must leave it before it is destroyed.
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void Camera::Sync() const {
    // The cast lets const conversions refresh the position; without a Transform the last one
    // stays.
    if (Transform* t = transform()) const_cast<Camera*>(this)->position = t->position();
}

void Camera::Render() {
    GraphicsDevice* dev = GraphicsDevice::Current();
    if (!dev) return;
    Sync();
    dev->GetRenderSystem().RenderCamera(*this);
}

const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

Camera* Camera::main() {
    for (Camera* c : Cameras())
        if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
    return Cameras().empty() ? nullptr : Cameras().front();
}

}  // namespace engine
