/*
 * Keeps the list of enabled cameras in enabling order and renders one on request. OnEnable and
 * OnDisable edit the list, while allCameras and main read it; each access first drops entries
 * whose camera is gone.
 */
#include "engine/gfx/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/gfx/GraphicsDevice.h"

namespace engine {

namespace {
// Weak: a camera that goes without its OnDisable (a torn-down engine) reads as gone.
std::vector<Ref<Camera>>& Cameras() {
    static std::vector<Ref<Camera>> list;
    std::erase_if(list, [](const Ref<Camera>& c) { return !c; });
    return list;
}
}  // namespace

void Camera::OnEnable() {
    auto& l = Cameras();
    // The check keeps a camera from being listed twice if it is enabled again without a disable.
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Camera::OnDisable() {
    auto& l = Cameras();
    std::erase_if(l, [this](const Ref<Camera>& c) { return c == this; });
}

void Camera::Sync() const {
    // position is an inherited field that the const conversions must refresh, hence the cast;
    // without a Transform the last value stays.
    if (Transform* t = transform()) const_cast<Camera*>(this)->position = t->position();
}

void Camera::Render() {
    GraphicsDevice* dev = GraphicsDevice::Current();
    if (!dev) return;
    Sync();
    dev->GetRenderSystem().RenderCamera(*this);
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (const auto& c : Cameras()) out.push_back(c.Get());
    return out;
}

Camera* Camera::main() {
    auto cams = allCameras();
    for (Camera* c : cams)
        if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

}  // namespace engine
