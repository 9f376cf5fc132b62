/*
 * Builds game objects from JSON descriptions, for single templates and for whole scenes. The work
 * has two passes: Build creates the objects and components recursively and only queues their field
 * values, then Finish applies the fields and activates the roots. The split lets a field refer to
 * an object that comes later in the description. Both passes share one TemplateBuilder, which
 * collects ids, roots, created objects and pending fields. The Template functions check the
 * nesting depth first, since the later steps recurse.
 */
#include "engine/core/Template.h"

#include <map>

#include "engine/core/CoreLog.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace engine {

using nlohmann::json;

// Serves one template or one scene. The order is Build for each root, AddRoot for each result,
// then a single Finish.
class TemplateBuilder {
public:
    explicit TemplateBuilder(std::string source, bool sceneMode) : source_(std::move(source)), sceneMode_(sceneMode) {}

    // Trees deeper than this are refused (each level is a frame here and in every walk of the tree).
    static constexpr int kMaxDepth = 64;
    GameObject* Build(const json& d, Transform* parent, Scene* scene, const std::string& parentPath, int depth = 0);
    void Finish(const std::vector<GameObject*>& roots);
    GameObject* Resolve(const json& ref, LoadContext& ctx);
    void AddRoot(GameObject* g) { roots_.push_back(g); }
    const std::string& source() const { return source_; }
    bool ok() const { return ok_; }

private:
    struct Pending {
        // A raw pointer, so it must be redirected if the object is replaced before Finish runs.
        Object* obj;
        const TypeDesc* type;
        json fields;
        std::string where;
    };
    // A component replaced the object's transform, which is destroyed: fields still to be set
    // on it go to the new transform when that has them, else they are dropped.
    void Retarget(Transform* old, Component* now) {
        // The old transform is only compared by address here, as it no longer exists. Without this
        // step Finish would write into a destroyed object.
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->obj != old) {
                ++it;
            } else if (it->type && it->type->isInstance && it->type->isInstance(now)) {
                it->obj = now;
                ++it;
            } else {
                Fail(it->where + ": replaced by another transform; its fields are dropped");
                it = pending_.erase(it);
            }
        }
    }
    // Records the error and lets the build go on, so one bad entry does not cost the rest. Only
    // BuildScene hands ok_ to its caller.
    void Fail(const std::string& msg) {
        ok_ = false;
        CoreError(source_ + ": " + msg);
    }

    std::string source_;
    bool sceneMode_;
    bool ok_ = true;
    std::map<std::string, GameObject*> ids_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> created_;
    std::vector<Pending> pending_;
};

namespace {
// Lets ApplyFields turn references in field values into objects through the builder. It holds a
// reference, so it must not outlive the builder.
class BuildContext : public LoadContext {
public:
    explicit BuildContext(TemplateBuilder& b) : b_(b) {}
    GameObject* ResolveObject(const json& ref) override { return b_.Resolve(ref, *this); }

private:
    TemplateBuilder& b_;
};
}  // namespace

// Called while Finish applies fields, when ids and roots are complete. "#door" looks up an id.
// Other strings are paths: in a scene they start with a root's name, in a template they are
// relative to the single root and leave out its name.
GameObject* TemplateBuilder::Resolve(const json& ref, LoadContext& ctx) {
    if (!ref.is_string()) {
        ctx.Error("expected an object reference, got " + ref.dump());
        return nullptr;
    }
    const std::string s = ref.get<std::string>();
    if (!s.empty() && s[0] == '#') {
        auto it = ids_.find(s.substr(1));
        if (it == ids_.end()) {
            ctx.Error("no object with id '" + s.substr(1) + "'");
            return nullptr;
        }
        return it->second;
    }
    if (sceneMode_) {
        // "Room/Door/Knob" splits into the root name "Room" and the path "Door/Knob". Without a
        // slash the whole string is the root name. If several roots share the name, the search
        // goes on until one of them has the path.
        const size_t slash = s.find('/');
        const std::string first = s.substr(0, slash);
        for (GameObject* r : roots_) {
            if (r->name() != first) continue;
            if (slash == std::string::npos) return r;
            if (Transform* t = r->transform()->Find(s.substr(slash + 1))) return t->gameObject();
        }
    } else if (!roots_.empty()) {
        if (s.empty() || s == ".") return roots_[0];
        if (Transform* t = roots_[0]->transform()->Find(s)) return t->gameObject();
    }
    ctx.Error("no object at path '" + s + "'");
    return nullptr;
}

// Returns null only when the description is not an object. Other errors are reported, the bad part
// keeps its default or is left out, and the object is still returned.
GameObject* TemplateBuilder::Build(const json& d, Transform* parent, Scene* scene, const std::string& parentPath,
                                   int depth) {
    if (!d.is_object()) {
        Fail("an object description must be a JSON object, got " + d.dump().substr(0, 80));
        return nullptr;
    }
    std::string name = "GameObject";
    if (auto it = d.find("name"); it != d.end()) {
        if (it->is_string()) name = it->get<std::string>();
        else Fail("\"name\" must be a string");
    }
    // Used for error messages only, for example "Room/Door".
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    Engine& e = Engine::Get();
    GameObject* go = e.CreateGameObject(name, parent, scene, true);
    created_.push_back(go);
    auto& reg = ComponentRegistry::Instance();

    if (auto it = d.find("id"); it != d.end() && it->is_string()) {
        // On a duplicate the first object keeps the id, so references still lead to that one.
        if (!ids_.emplace(it->get<std::string>(), go).second) Fail("duplicate id '" + it->get<std::string>() + "'");
    }
    if (auto it = d.find("active"); it != d.end()) {
        // Written straight to the field, since nothing is activated before Finish.
        if (it->is_boolean()) go->activeSelf_ = it->get<bool>();
        else Fail("\"active\" of '" + path + "' must be true or false");
    }
    if (auto it = d.find("layer"); it != d.end()) {
        if (it->is_number_integer()) go->layer_ = it->get<int>();
        else Fail("\"layer\" of '" + path + "' must be an integer");
    }
    if (auto it = d.find("tag"); it != d.end() && it->is_string()) go->tag_ = it->get<std::string>();

    if (auto it = d.find("transform"); it != d.end()) {
        if (!it->is_object()) {
            Fail("\"transform\" of '" + path + "' must be an object");
        } else {
            // A copy, because "type" selects the transform component and must be removed before
            // the rest is applied as fields.
            json fields = *it;
            if (fields.contains("type") && fields["type"].is_string()) {
                reg.AddComponent(go, fields["type"].get<std::string>());
                fields.erase("type");
            }
            // The transform is read again here, as adding the component above may have replaced
            // it.
            const TypeDesc* t = reg.TypeOf(go->transform());
            pending_.push_back({go->transform(), t, std::move(fields), source_ + " object '" + path + "' transform"});
        }
    }
    if (auto it = d.find("components"); it != d.end()) {
        if (!it->is_array()) {
            Fail("\"components\" of '" + path + "' must be an array");
        } else {
            for (const json& c : *it) {
                // The order of the tests matters: reading a missing key of a const JSON object
                // with [] is undefined, so contains comes first.
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    Fail("component of '" + path + "' needs a \"type\"");
                    continue;
                }
                const std::string type = c["type"].get<std::string>();
                const TypeDesc* t = reg.Find(type);
                if (!t || !t->isComponent) {
                    Fail("object '" + path + "': unknown component type '" + type + "'");
                    continue;
                }
                // Remembered so that a component which takes the place of the transform can be
                // noticed after it is added.
                Transform* before = go->transform();
                Component* comp = reg.AddComponent(go, type);
                if (comp && go->transform() != before) Retarget(before, comp);
                if (!comp) {
                    Fail("object '" + path + "': component '" + type + "' could not be created");
                    continue;
                }
                // Applied at once rather than queued, so it holds before activation. Components
                // that are not Behaviours ignore it.
                if (auto en = c.find("enabled"); en != c.end() && en->is_boolean())
                    if (auto* b = dynamic_cast<Behaviour*>(comp)) b->SetEnabled(en->get<bool>());
                if (auto f = c.find("fields"); f != c.end())
                    pending_.push_back({comp, t, *f, source_ + " object '" + path + "' component '" + type + "'"});
            }
        }
    }
    // Children come after the components, so they attach to the final transform. The root has
    // depth 0: an object at depth 63 may have children, while those of an object at depth 64 are
    // refused and the object itself is kept.
    if (auto it = d.find("children"); it != d.end()) {
        if (!it->is_array()) {
            Fail("\"children\" of '" + path + "' must be an array");
        } else if (depth >= kMaxDepth && !it->empty()) {
            Fail("children of '" + path.substr(0, 200) + "' are nested deeper than " + std::to_string(kMaxDepth) +
                 " levels");
        } else {
            for (const json& ch : *it) Build(ch, go->transform(), scene, path, depth + 1);
        }
    }
    return go;
}

void TemplateBuilder::Finish(const std::vector<GameObject*>& roots) {
    auto& reg = ComponentRegistry::Instance();
    BuildContext ctx(*this);
    // Fields are applied in the order they were queued, so an object's come before those of its
    // children. A type without a descriptor is skipped.
    for (auto& p : pending_) {
        if (!p.type) continue;
        ctx.where = p.where;
        if (!reg.ApplyFields(*p.obj, *p.type, p.fields, ctx)) ok_ = false;
    }
    pending_.clear();
    // Cleared on all objects before the first activation, so code run by one object does not meet
    // another still marked as under construction.
    for (GameObject* g : created_) g->constructing_ = false;
    Engine& e = Engine::Get();
    // Activating one root can run code that destroys a later one, hence the IsAlive test. Inactive
    // roots, or those under an inactive parent, are left as they are.
    for (GameObject* r : roots)
        if (r->IsAlive() && r->activeInHierarchy()) e.ActivateTree(r);
}

GameObject* Template::Instantiate(const json& desc, Transform* parent) {
    if (JsonDeeperThan(desc)) {
        CoreError("a template nested deeper than " + std::to_string(kMaxJsonDepth) + " levels is refused");
        return nullptr;
    }
    // For a description that is not an object this is the end iterator, so the label below is
    // built with an empty name.
    const auto name = desc.is_object() ? desc.find("name") : desc.end();
    TemplateBuilder b(
        "template '" + (name != desc.end() && name->is_string() ? name->get<std::string>() : std::string()) + "'", false);
    if (!desc.is_object()) {
        CoreError("Template::Instantiate needs an object description");
        return nullptr;
    }
    // A destroyed parent is treated as no parent, and the new object becomes a root.
    if (parent && !parent->IsAlive()) parent = nullptr;
    GameObject* root = b.Build(desc, parent, nullptr, "");
    if (!root) return nullptr;
    b.AddRoot(root);
    b.Finish({root});
    return root;
}

GameObject* Template::Instantiate(const json& desc, Transform* parent, Vector3 localPosition) {
    // Unsuitable descriptions go to the other overload, which logs the reason and returns null.
    // This also keeps a too deep tree from being copied.
    if (!desc.is_object() || JsonDeeperThan(desc)) return Instantiate(desc, parent);
    json copy = desc;
    // Only the position is replaced. With (1, 2, 3), a transform holding position [0,0,0] and
    // scale [2,2,2] ends with [1,2,3] and the same scale. A missing "transform" is created.
    copy["transform"]["position"] = {localPosition.x, localPosition.y, localPosition.z};
    return Instantiate(copy, parent);
}

GameObject* Template::InstantiateNamed(const std::string& name, Transform* parent) {
    // The description is looked up on every call, so one from a folder or provider is read and
    // parsed each time.
    auto desc = Engine::Get().scenes().FindTemplate(name);
    if (!desc) {
        CoreError("no template named '" + name + "'");
        return nullptr;
    }
    return Instantiate(*desc, parent);
}

bool Template::BuildScene(const json& desc, Scene* scene, const std::string& sourceName) {
    if (JsonDeeperThan(desc)) {
        CoreError(sourceName + ": a scene nested deeper than " + std::to_string(kMaxJsonDepth) + " levels is refused");
        return false;
    }
    // Both a bare array and an object with an "objects" array are accepted.
    const json* objects = nullptr;
    if (desc.is_array()) objects = &desc;
    else if (desc.is_object() && desc.contains("objects") && desc["objects"].is_array()) objects = &desc["objects"];
    if (!objects) {
        CoreError(sourceName + ": a scene needs an \"objects\" array");
        return false;
    }
    // All roots are built before Finish, so objects can refer to each other across roots. False
    // means that something failed, but the objects already built stay in the scene.
    TemplateBuilder b(sourceName, true);
    std::vector<GameObject*> roots;
    for (const json& o : *objects)
        if (GameObject* g = b.Build(o, nullptr, scene, "")) {
            roots.push_back(g);
            b.AddRoot(g);
        }
    b.Finish(roots);
    return b.ok();
}

}  // namespace engine
