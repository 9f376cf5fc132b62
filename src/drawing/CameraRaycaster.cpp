/*
 * Offers the event system a raycaster while the component is enabled, mapping screen points
 * through the camera beside it onto the plane z = 0.
 */
#include "drawing/CameraRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/EventSystem.h"

namespace Marrowick {

void CameraRaycaster::OnEnable() {
    engine::Ref<engine::Camera> cam(gameObject()->GetComponent<engine::Camera>());
    engine::WorldRaycaster r;
    r.order = order;
    r.layerMask = layerMask;
    // The camera is looked up through the Ref at each call; without an enabled camera no point is
    // produced.
    r.screenToWorld = [cam](engine::Vector2 s, engine::Vector3& world) {
        engine::Camera* c = cam.Get();
        if (!c || !c->isActiveAndEnabled()) return false;
        world = c->ScreenToWorldPoint({s.x, s.y, 10});
        world.z = 0;
        return true;
    };
    id_ = engine::EventSystem::AddWorldRaycaster(std::move(r));
}

void CameraRaycaster::OnDisable() {
    if (id_) engine::EventSystem::RemoveWorldRaycaster(id_);
    id_ = 0;
}

}  // namespace Marrowick
