#pragma once
// Object trees from JSON: templates (one root object) and scene contents.
//
// Object form:
//   {"name": "Play", "id": "play", "active": true, "layer": 5, "tag": "UI",
//    "transform": {"position": [0, 1, 0], "scale": [1, 1, 1], "rotation": 90},
//    "components": [{"type": "Button", "enabled": true, "fields": {...}}],
//    "children": [ ... ]}
// Everything but "name" is optional. References inside fields: "#id" (an object
// with that "id" in the same template or scene), "." (the template root) or a
// path of names from the root ("Header/Play"; for scenes the first name is a root
// object). Assets are named by their asset name. Awake/OnEnable run after every
// field of the tree is set.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Template {
public:
    // Builds desc under parent (or at the root of the active scene). Null (logged)
    // when desc is not an object description.
    static GameObject* Instantiate(const nlohmann::json& desc, Transform* parent = nullptr);
    static GameObject* Instantiate(const nlohmann::json& desc, Transform* parent, Vector3 localPosition);
    // Looks the template up by name (SceneSystem's template providers).
    static GameObject* InstantiateNamed(const std::string& name, Transform* parent = nullptr);
    // Builds the roots of a scene description into scene (used by scene loads).
    static bool BuildScene(const nlohmann::json& desc, Scene* scene, const std::string& sourceName);
};

}  // namespace engine
