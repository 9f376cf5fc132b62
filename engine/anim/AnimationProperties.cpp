/*
 * Maps pairs of type name and property name to setter functions, so a curve can write to a
 * component without knowing its class. Two tables, for float and for string values, share one
 * instance that starts with the Transform and GameObject entries. A caller resolves the component,
 * looks up the setter under the same type name, then calls it. The built-in setters cast without a
 * check, so component and setter must come from the same type name.
 */
#include "engine/anim/AnimationProperties.h"

#include <map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {

using Key = std::pair<std::string, std::string>;

struct Tables {
    std::map<Key, AnimationProperties::FloatSetter, std::less<>> floats;
    std::map<Key, AnimationProperties::ObjectSetter, std::less<>> objects;
};

void RegisterBuiltIns(Tables& t) {
    auto pos = [](int axis) {
        return [axis](Component& c, float v) {
            auto& tr = static_cast<Transform&>(c);
            // The other two axes are read back and kept, so x and y curves can be applied one
            // after the other.
            Vector3 p = tr.localPosition();
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
            tr.SetLocalPosition(p);
        };
    };
    auto scale = [](int axis) {
        return [axis](Component& c, float v) {
            auto& tr = static_cast<Transform&>(c);
            Vector3 s = tr.localScale();
            (axis == 0 ? s.x : axis == 1 ? s.y : s.z) = v;
            tr.SetLocalScale(s);
        };
    };
    const char* axes[] = {"x", "y", "z"};
    for (int a = 0; a < 3; ++a) {
        t.floats[{"Transform", std::string("localPosition.") + axes[a]}] = pos(a);
        t.floats[{"Transform", std::string("localScale.") + axes[a]}] = scale(a);
    }
    t.floats[{"Transform", "localRotation"}] = [](Component& c, float v) {
        static_cast<Transform&>(c).SetLocalRotation(v);
    };
    t.floats[{"GameObject", "active"}] = [](Component& c, float v) {
        GameObject* go = c.gameObject();
        // The curve's float acts as a switch: 0.5 is still off, 0.51 is on.
        bool on = v > 0.5f;
        if (go->activeSelf() != on) go->SetActive(on);
    };
}

Tables& T() {
    // Built on first use, so a registration made during static initialisation finds the built-ins
    // in place and can replace them.
    static Tables t = [] {
        Tables x;
        RegisterBuiltIns(x);
        return x;
    }();
    return t;
}

}  // namespace

void AnimationProperties::RegisterFloat(const std::string& type, const std::string& property, FloatSetter set) {
    T().floats[{type, property}] = std::move(set);
}

void AnimationProperties::RegisterObject(const std::string& type, const std::string& property, ObjectSetter set) {
    T().objects[{type, property}] = std::move(set);
}

const AnimationProperties::FloatSetter* AnimationProperties::FindFloat(std::string_view type, std::string_view property) {
    auto& m = T().floats;
    auto it = m.find(Key{std::string(type), std::string(property)});
    // Map nodes stay put, so the pointer survives later registrations; registering the same pair
    // again changes the setter behind it.
    return it == m.end() ? nullptr : &it->second;
}

const AnimationProperties::ObjectSetter* AnimationProperties::FindObject(std::string_view type,
                                                                         std::string_view property) {
    auto& m = T().objects;
    auto it = m.find(Key{std::string(type), std::string(property)});
    return it == m.end() ? nullptr : &it->second;
}

Component* AnimationProperties::ResolveTarget(GameObject* go, std::string_view type) {
    if (!go) return nullptr;
    if (type == "GameObject" || type == "Transform") return go->transform();
    const TypeDesc* desc = ComponentRegistry::Instance().Find(type);
    for (const auto& c : go->components()) {
        if (!c->IsAlive()) continue;
        // The first live match wins; a type name unknown to the registry matches nothing and gives
        // null.
        if (desc ? desc->isInstance(c.get()) : false) return c.get();
    }
    return nullptr;
}

}  // namespace engine
