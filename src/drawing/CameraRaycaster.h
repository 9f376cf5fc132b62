#pragma once
// Lets the event system raycast 2D colliders through this object's camera (the drawing
// area is a collider in the world).
#include <cstdint>

#include "engine/core/Component.h"

namespace Marrowick {

class CameraRaycaster : public engine::Behaviour {
public:
    int order = 0;
    uint32_t layerMask = 0xFFFFFFFFu;
    void OnEnable() override;
    void OnDisable() override;

private:
    int id_ = 0;
};

}  // namespace Marrowick
