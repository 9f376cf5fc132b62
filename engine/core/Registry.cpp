/*
 * Turns JSON into live objects through a table of registered C++ types. Registration fills a
 * TypeDesc per name; ApplyFields looks up each JSON key along the type's base chain and hands the
 * value to a reader, which writes the member or reports through the LoadContext.
 * LoadPersistentCalls resolves callback entries to a target and a MethodDesc, so that
 * InvokePersistent can call them later without the JSON. Bad values are logged with the context's
 * where prefix and give false or null, which lets a loader skip one and go on.
 */
#include "engine/core/Registry.h"

#include <cstdlib>
#include <limits>

#include "engine/core/CallbackList.h"
#include "engine/core/CoreLog.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Engine.h"

namespace engine {

// ---- LoadContext ----

GameObject* LoadContext::ResolveObject(const json& ref) {
    Error("object reference " + ref.dump() + " cannot be resolved here");
    return nullptr;
}

DataAsset* LoadContext::ResolveAsset(const std::string& name) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    DataAsset* a = e->assets().Find(name);
    if (!a) Error("no asset named '" + name + "'");
    return a;
}

void LoadContext::Error(const std::string& message) const {
    CoreError(where.empty() ? message : where + ": " + message);
}

// ---- field readers ----

std::optional<int> JsonToInt(const json& j) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // Unsigned is tested first because is_number_integer is also true for it, and a huge unsigned
    // value read as int64_t would come out negative.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() <= static_cast<uint64_t>(kMax)) return static_cast<int>(j.get<uint64_t>());
    } else if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v >= kMin && v <= kMax) return static_cast<int>(v);
    } else if (j.is_number_float()) {
        const double v = j.get<double>();
        // The bounds lie one past each limit, so values that truncate into range pass:
        // 2147483647.9 becomes 2147483647, while 2147483648.0 is refused. NaN fails the comparison
        // and never reaches the cast.
        if (v > kMin - 1.0 && v < kMax + 1.0) return static_cast<int>(v);
    }
    return std::nullopt;
}

// Keeps its own stack in place of recursion, so deep input cannot exhaust the call stack. The root
// is level 1 and scalars do not count: with limit 1, [5] passes, but [[]] has an array at level 2
// and gives true.
bool JsonDeeperThan(const json& root, int limit) {
    std::vector<std::pair<const json*, int>> open{{&root, 1}};
    while (!open.empty()) {
        // Copied, because pop_back and emplace_back would leave a reference dangling.
        const auto [j, depth] = open.back();
        open.pop_back();
        if (!j->is_structured()) continue;
        if (depth > limit) return true;
        for (const json& child : *j) open.emplace_back(&child, depth + 1);
    }
    return false;
}

bool ReadField(int& out, const json& j, LoadContext& ctx) {
    const std::optional<int> v = JsonToInt(j);
    // JsonToInt truncates, so a float is compared with its result: 3.0 is stored as 3, while 3.5
    // is an error and leaves out unchanged.
    if (v && (!j.is_number_float() || j.get<double>() == *v)) {
        out = *v;
        return true;
    }
    ctx.Error("expected an integer, got " + j.dump());
    return false;
}

bool ReadField(int64_t& out, const json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) {
        ctx.Error("expected an integer, got " + j.dump());
        return false;
    }
    out = j.get<int64_t>();
    return true;
}

bool ReadField(float& out, const json& j, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error("expected a number, got " + j.dump());
        return false;
    }
    out = j.get<float>();
    return true;
}

bool ReadField(double& out, const json& j, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error("expected a number, got " + j.dump());
        return false;
    }
    out = j.get<double>();
    return true;
}

bool ReadField(bool& out, const json& j, LoadContext& ctx) {
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    if (j.is_number_integer() && (j.get<int>() == 0 || j.get<int>() == 1)) {
        out = j.get<int>() == 1;
        return true;
    }
    ctx.Error("expected true or false, got " + j.dump());
    return false;
}

bool ReadField(std::string& out, const json& j, LoadContext& ctx) {
    if (!j.is_string()) {
        ctx.Error("expected a string, got " + j.dump());
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool ReadField(json& out, const json& j, LoadContext&) {
    out = j;
    return true;
}

namespace {
// Takes an array of minN to maxN numbers, or an object whose first minN keys are required.
// Components left out keep what the caller put in out, so callers preload defaults. A failure
// midway can leave out partly written, which is why they pass a local array and copy it on
// success.
bool ReadFloats(const json& j, float* out, int minN, int maxN, const char* const* keys, LoadContext& ctx,
                const char* what) {
    if (j.is_array()) {
        const int n = static_cast<int>(j.size());
        if (n < minN || n > maxN) {
            ctx.Error(std::string("expected ") + what + ", got " + j.dump());
            return false;
        }
        for (int i = 0; i < n; ++i) {
            if (!j[static_cast<size_t>(i)].is_number()) {
                ctx.Error(std::string("expected ") + what + ", got " + j.dump());
                return false;
            }
            out[i] = j[static_cast<size_t>(i)].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        // Keys outside the list are ignored. With minN 2 and maxN 3, {"x":1,"y":2} passes and the
        // third slot keeps its default.
        for (int i = 0; i < maxN; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end()) {
                if (i < minN) {
                    ctx.Error(std::string("expected ") + what + ", got " + j.dump());
                    return false;
                }
                continue;
            }
            if (!it->is_number()) {
                ctx.Error(std::string("expected ") + what + ", got " + j.dump());
                return false;
            }
            out[i] = it->get<float>();
        }
        return true;
    }
    ctx.Error(std::string("expected ") + what + ", got " + j.dump());
    return false;
}

// Checks length, '#' and digits before writing, so out is untouched on failure. "#FF8000" gives r
// 255, g 128, b 0 and, having no fourth pair, a 255.
bool ParseHexColor(const std::string& s, Color32& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    // Relies on the digit check above: strtoul alone would accept a sign or leading space and turn
    // other text into 0.
    auto byte = [&](size_t at) { return static_cast<uint8_t>(std::strtoul(s.substr(at, 2).c_str(), nullptr, 16)); };
    out.r = byte(1);
    out.g = byte(3);
    out.b = byte(5);
    out.a = s.size() == 9 ? byte(7) : 255;
    return true;
}
const char* const kXYZW[] = {"x", "y", "z", "w"};
const char* const kRGBA[] = {"r", "g", "b", "a"};
const char* const kRect[] = {"x", "y", "width", "height"};
}  // namespace

bool ReadField(Color& out, const json& j, LoadContext& ctx) {
    if (j.is_string()) {
        Color32 c;
        if (!ParseHexColor(j.get<std::string>(), c)) {
            ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump());
            return false;
        }
        out = c.ToColor();
        return true;
    }
    // Alpha starts at 1, so three components give an opaque colour.
    float v[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, v, 3, 4, kRGBA, ctx, "a colour [r, g, b, a]")) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ReadField(Color32& out, const json& j, LoadContext& ctx) {
    if (j.is_string()) {
        if (!ParseHexColor(j.get<std::string>(), out)) {
            ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump());
            return false;
        }
        return true;
    }
    Color c;
    if (!ReadField(c, j, ctx)) return false;
    out = Color32::From(c);
    return true;
}

bool ReadField(Vector2& out, const json& j, LoadContext& ctx) {
    float v[2] = {0, 0};
    if (!ReadFloats(j, v, 2, 2, kXYZW, ctx, "a vector [x, y]")) return false;
    out = {v[0], v[1]};
    return true;
}

bool ReadField(Vector3& out, const json& j, LoadContext& ctx) {
    float v[3] = {0, 0, 0};
    if (!ReadFloats(j, v, 2, 3, kXYZW, ctx, "a vector [x, y, z]")) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool ReadField(Vector4& out, const json& j, LoadContext& ctx) {
    float v[4] = {0, 0, 0, 0};
    if (!ReadFloats(j, v, 4, 4, kXYZW, ctx, "a vector [x, y, z, w]")) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ReadField(Rect& out, const json& j, LoadContext& ctx) {
    float v[4] = {0, 0, 0, 0};
    if (!ReadFloats(j, v, 4, 4, kRect, ctx, "a rectangle [x, y, width, height]")) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

namespace detail {
// A null reference gives null without logging. A failed lookup also gives null, so callers that
// allow null must test the JSON value themselves.
GameObject* ResolveObjectRef(const json& j, LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (j.is_object() && j.contains("ref")) return ctx.ResolveObject(j["ref"]);
    if (!j.is_string()) {
        ctx.Error("expected an object reference (\"#id\" or a path), got " + j.dump());
        return nullptr;
    }
    return ctx.ResolveObject(j);
}

DataAsset* ResolveAssetRef(const json& j, LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (j.is_object() && j.contains("asset") && j["asset"].is_string())
        return ctx.ResolveAsset(j["asset"].get<std::string>());
    if (!j.is_string()) {
        ctx.Error("expected an asset name, got " + j.dump());
        return nullptr;
    }
    return ctx.ResolveAsset(j.get<std::string>());
}
}  // namespace detail

// ---- TypeDesc ----

const TypeDesc* TypeDesc::baseDesc() const {
    // void marks a type without a base. An unregistered base also gives null and ends the member
    // searches there. Looking it up on each call lets a base be registered later or replaced.
    if (base == std::type_index(typeid(void))) return nullptr;
    return ComponentRegistry::Instance().Find(base);
}

// A derived entry hides a base entry of the same name; within one type the first registered wins.
// The result points into the fields vector, so adding fields to that type can invalidate it.
const FieldDesc* TypeDesc::FindField(std::string_view n) const {
    for (const TypeDesc* t = this; t; t = t->baseDesc())
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

// Searches in the same order as FindField. Callback lists keep the returned pointer, so a type's
// methods must all be added before lists that use it are loaded.
const MethodDesc* TypeDesc::FindMethod(std::string_view n) const {
    for (const TypeDesc* t = this; t; t = t->baseDesc())
        for (auto& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

// ---- ComponentRegistry ----

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry r;
    return r;
}

// Runs while the static in Instance() is being initialised, so it registers through this object;
// calling Instance() from here would re-enter that initialisation.
ComponentRegistry::ComponentRegistry() {
    Register<Component>("Component");
    Register<Behaviour>("Behaviour")
        .Base<Component>()
        .Setter<bool>("enabled", [](Behaviour& b, bool v) { b.SetEnabled(v); })
        .Method("SetEnabled", &Behaviour::SetEnabled);
    Register<Transform>("Transform")
        .Base<Component>()
        .Setter<Vector3>("position", [](Transform& t, Vector3 v) { t.SetLocalPosition(v); })
        .Setter<Vector3>("scale", [](Transform& t, Vector3 v) { t.SetLocalScale(v); })
        .Setter<float>("rotation", [](Transform& t, float v) { t.SetLocalRotation(v); })
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling);
    Register<GameObject>("GameObject").Method("SetActive", &GameObject::SetActive);
}

// A type registered under two names stays reachable by both, while lookup by type finds the
// latest. Each description has its own heap allocation, so its address survives the move into
// retired_.
TypeDesc& ComponentRegistry::Slot(const std::string& name, std::type_index t) {
    auto it = byName_.find(name);
    // The type entry is erased only if it still points here. If a type was registered as "Old" and
    // then as "New", the entry points at "New" and must survive the replacement of "Old".
    if (it != byName_.end()) {
        // Lists already loaded keep pointing into the old description.
        if (byType_[it->second->type] == it->second.get()) byType_.erase(it->second->type);
        retired_.push_back(std::move(it->second));
        it->second = std::make_unique<TypeDesc>();
    } else {
        it = byName_.emplace(name, std::make_unique<TypeDesc>()).first;
    }
    TypeDesc& d = *it->second;
    d.name = name;
    d.type = t;
    byType_[t] = &d;
    return d;
}

const TypeDesc* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeDesc* ComponentRegistry::Find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeDesc* ComponentRegistry::TypeOf(const Object* obj) const {
    if (!obj) return nullptr;
    if (auto* d = Find(std::type_index(typeid(*obj)))) return d;
    // An unregistered subclass: the most derived registered type it is an instance of.
    const TypeDesc* best = nullptr;
    // Depth counts the registered bases above a type, and the greatest wins. For an unregistered
    // subclass of Behaviour, Component matches at 0 and Behaviour at 1, so Behaviour is chosen. On
    // a tie the name that sorts first stays.
    int bestDepth = -1;
    for (auto& [name, d] : byName_) {
        if (!d->isInstance || !d->isInstance(obj)) continue;
        int depth = 0;
        for (const TypeDesc* b = d->baseDesc(); b; b = b->baseDesc()) ++depth;
        if (depth > bestDepth) {
            best = d.get();
            bestDepth = depth;
        }
    }
    return best;
}

Component* ComponentRegistry::AddComponent(GameObject* go, std::string_view typeName) const {
    const TypeDesc* d = Find(typeName);
    // create is empty for abstract types and those without a default constructor, so their names
    // are refused like unknown ones.
    if (!d || !d->isComponent || !d->create) {
        CoreError("unknown component type '" + std::string(typeName) + "'");
        return nullptr;
    }
    std::unique_ptr<Object> obj = d->create();
    auto* c = dynamic_cast<Component*>(obj.get());
    if (!c) return nullptr;
    // obj owns the object until the cast has succeeded, then lets go so that a single unique_ptr
    // carries it to the game object.
    obj.release();
    return go->AddComponent(std::unique_ptr<Component>(c));
}

// obj must be an instance of type, because the readers cast to the registered class without
// checking. Fields set before a bad one stay set.
bool ComponentRegistry::ApplyFields(Object& obj, const TypeDesc& type, const json& fields, LoadContext& ctx) const {
    if (fields.is_null()) return true;
    if (!fields.is_object()) {
        ctx.Error("\"fields\" must be an object");
        return false;
    }
    bool ok = true;
    const std::string where = ctx.where;
    // nlohmann::json sorts object keys, so fields are applied in name order, not file order:
    // "position", then "rotation", then "scale".
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        ctx.where = where + " field '" + it.key() + "'";
        const FieldDesc* f = type.FindField(it.key());
        if (!f) {
            ctx.Error("no such field on " + type.name);
            ok = false;
            continue;
        }
        try {
            if (!f->read(obj, it.value(), ctx)) ok = false;
        } catch (const json::exception& e) {
            ctx.Error(std::string("unreadable value: ") + e.what());
            ok = false;
        }
    }
    ctx.where = where;
    return ok;
}

// ---- persistent callbacks ----

namespace detail {

// Appends the entries that resolve and skips the rest, returning false if it skipped any.
// invokedArg is the argument type that the list itself supplies.
bool LoadPersistentCalls(const json& j, LoadContext& ctx, std::type_index invokedArg, std::vector<PersistentCall>& out) {
    if (j.is_null()) return true;
    if (!j.is_array()) {
        ctx.Error("a callback list must be an array");
        return false;
    }
    auto& reg = ComponentRegistry::Instance();
    bool ok = true;
    for (const auto& e : j) {
        if (!e.is_object() || !e.contains("method") || !e["method"].is_string()) {
            ctx.Error("callback entry needs \"target\" and \"method\": " + e.dump());
            ok = false;
            continue;
        }
        GameObject* go = ResolveObjectRef(e.value("target", json(".")), ctx);
        if (!go) {
            ok = false;
            continue;
        }
        const std::string method = e["method"].get<std::string>();
        const std::string comp = e.value("component", std::string());
        Object* target = nullptr;
        const MethodDesc* m = nullptr;
        // A game object is not among its own components, so its methods are reached by naming
        // "GameObject"; the unnamed search below looks at components alone.
        if (comp == "GameObject") {
            target = go;
            if (auto* d = reg.Find("GameObject")) m = d->FindMethod(method);
        } else if (!comp.empty()) {
            const TypeDesc* d = reg.Find(comp);
            if (!d) {
                ctx.Error("unknown component type '" + comp + "' in callback entry");
                ok = false;
                continue;
            }
            // Subclasses of the named type match too, but the method is sought from the named type
            // upward, so one registered just for the subclass is not found.
            for (auto& c : go->components())
                if (c->IsAlive() && d->isInstance(c.get())) {
                    target = c.get();
                    break;
                }
            if (target) m = d->FindMethod(method);
        } else {
            // With no component named, the first one whose type or bases have the method is taken,
            // so component order decides.
            for (auto& c : go->components()) {
                const TypeDesc* d = reg.TypeOf(c.get());
                if (d && (m = d->FindMethod(method))) {
                    target = c.get();
                    break;
                }
            }
        }
        if (!target || !m) {
            ctx.Error("no method '" + method + "'" + (comp.empty() ? "" : " of " + comp) + " on '" + go->name() + "'");
            ok = false;
            continue;
        }
        PersistentCall call;
        call.target = Ref<Object>(target);
        call.method = m;
        // A fixed argument replaces the list's value. A method without parameters has no parseArg,
        // so giving it an "arg" is an error.
        if (e.contains("arg")) {
            const json& a = e["arg"];
            call.hasFixedArg = true;
            bool good = true;
            if (m->kind == ArgKind::Object) {
                GameObject* ref = ResolveObjectRef(a, ctx);
                // An explicit null is a valid argument; a reference that failed to resolve is not,
                // although ref is null in both cases.
                good = ref != nullptr || a.is_null();
                call.fixedObject = Ref<GameObject>(ref);
            } else {
                good = m->parseArg && m->parseArg(a, ctx, call.fixedArg);
            }
            if (!good) {
                ctx.Error("argument " + a.dump() + " does not fit method '" + method + "'");
                ok = false;
                continue;
            }
        } else if (m->kind != ArgKind::None) {
            // The types must be identical, with no conversion: a list that supplies a float does
            // not fit a method taking an int.
            if (m->argType != invokedArg) {
                ctx.Error("method '" + method + "' needs an argument the callback list does not give");
                ok = false;
                continue;
            }
            call.passesInvokedArg = true;
        }
        out.push_back(std::move(call));
    }
    return ok;
}

void InvokePersistent(const PersistentCall& c, const std::any* invoked) {
    Object* target = c.target.Get();
    if (!target || !c.method) return;
    if (c.hasFixedArg) {
        if (c.method->kind == ArgKind::Object) {
            // Converted at call time, so an object destroyed since loading, or one lacking the
            // wanted component, arrives as a null pointer.
            std::any a = c.method->fromObject(c.fixedObject.Get());
            c.method->call(*target, &a);
        } else {
            c.method->call(*target, &c.fixedArg);
        }
    } else if (c.passesInvokedArg) {
        // The wrapper checks the type held in the std::any: if invoked is null or holds another
        // type, the method is not called.
        c.method->call(*target, invoked);
    } else {
        c.method->call(*target, nullptr);
    }
}

}  // namespace detail
}  // namespace engine
