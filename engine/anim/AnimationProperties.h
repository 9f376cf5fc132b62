#pragma once
// What an animation curve can drive: named properties of component types.
//
// Each module registers the properties of its components ("Transform",
// "localPosition.x"), ("SpriteRenderer", "color.a"), ... A curve binding names a
// child path, a registered component type name and a property.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Component;
class GameObject;

class AnimationProperties {
public:
    using FloatSetter = std::function<void(Component&, float)>;
    using ObjectSetter = std::function<void(Component&, const std::string&)>;

    static void RegisterFloat(const std::string& type, const std::string& property, FloatSetter set);
    static void RegisterObject(const std::string& type, const std::string& property, ObjectSetter set);

    static const FloatSetter* FindFloat(std::string_view type, std::string_view property);
    static const ObjectSetter* FindObject(std::string_view type, std::string_view property);

    // The component of go whose registered type is `type` ("GameObject" gives the
    // Transform, whose object the "active" property switches).
    static Component* ResolveTarget(GameObject* go, std::string_view type);
};

}  // namespace engine
