#pragma once
// Type name -> factory, serialisable fields and methods callable by name, for
// components and shared data assets. Templates, scenes and asset files use it to
// create objects, set their fields and wire callback lists.
//
//   ComponentRegistry::Register<Spinner>("Spinner")
//       .Field("speed", &Spinner::speed)
//       .Field("target", &Spinner::target)        // Ref<Transform>: "#id" or "A/B"
//       .Field("settings", &Spinner::settings)    // GameSettings*: asset name
//       .Method("Spin", &Spinner::Spin)           // void Spin(float)
//       .Base<Behaviour>();
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

using json = nlohmann::json;

// What a field reader can ask while a template, scene or asset file is read.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // "#id", "." (the root), "A/B" (path from the root); null when absent (logged).
    virtual GameObject* ResolveObject(const json& ref);
    // Shared data asset by name; null when absent (logged).
    virtual DataAsset* ResolveAsset(const std::string& name);
    void Error(const std::string& message) const;
    // Prefix of error lines: which file, object, component and field.
    std::string where;
};

// A JSON number as an int: integers in range, other numbers in range truncated
// toward zero. Nothing for anything else (a huge float has no int value).
std::optional<int> JsonToInt(const json& j);

// Copying or printing JSON recurses once per level: descriptions from outside are
// refused when nested deeper than this (checked without recursion).
constexpr int kMaxJsonDepth = 256;
bool JsonDeeperThan(const json& j, int limit = kMaxJsonDepth);

// Field readers. Other modules add overloads for their own types (sprites,
// clips...) in their type's namespace; found by argument-dependent lookup.
bool ReadField(int& out, const json& j, LoadContext& ctx);
bool ReadField(int64_t& out, const json& j, LoadContext& ctx);
bool ReadField(float& out, const json& j, LoadContext& ctx);
bool ReadField(double& out, const json& j, LoadContext& ctx);
bool ReadField(bool& out, const json& j, LoadContext& ctx);
bool ReadField(std::string& out, const json& j, LoadContext& ctx);
// Colours: [r, g, b(, a)] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
bool ReadField(Color& out, const json& j, LoadContext& ctx);
bool ReadField(Color32& out, const json& j, LoadContext& ctx);
// Vectors: [x, y(, z(, w))] or {"x":..,"y":..}.
bool ReadField(Vector2& out, const json& j, LoadContext& ctx);
bool ReadField(Vector3& out, const json& j, LoadContext& ctx);
bool ReadField(Vector4& out, const json& j, LoadContext& ctx);
// [x, y, width, height] or {"x","y","width","height"}.
bool ReadField(Rect& out, const json& j, LoadContext& ctx);
bool ReadField(json& out, const json& j, LoadContext& ctx);

template <class E>
    requires std::is_enum_v<E>
bool ReadField(E& out, const json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) {
        ctx.Error("expected an integer for an enumeration");
        return false;
    }
    out = static_cast<E>(j.get<std::underlying_type_t<E>>());
    return true;
}

namespace detail {
GameObject* ResolveObjectRef(const json& j, LoadContext& ctx);
DataAsset* ResolveAssetRef(const json& j, LoadContext& ctx);
template <class T>
bool ReadPointer(T*& out, const json& j, LoadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return true;
    if constexpr (std::is_base_of_v<DataAsset, T>) {
        DataAsset* a = ResolveAssetRef(j, ctx);
        if (!a) return false;
        out = dynamic_cast<T*>(a);
        if (!out) ctx.Error("asset " + j.dump() + " has another type");
        return out != nullptr;
    } else if constexpr (std::is_same_v<T, GameObject>) {
        out = ResolveObjectRef(j, ctx);
        return out != nullptr;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        GameObject* go = ResolveObjectRef(j, ctx);
        if (!go) return false;
        out = go->GetComponent<T>();
        if (!out) ctx.Error("object " + j.dump() + " has no component of the field's type");
        return out != nullptr;
    } else {
        static_assert(sizeof(T) == 0, "no reader for this pointer type");
        return false;
    }
}
}  // namespace detail

template <class T>
concept ReferenceTarget = std::is_base_of_v<DataAsset, T> || std::is_same_v<T, GameObject> ||
    std::is_base_of_v<Component, T>;

// Assets by name, objects ("#id", "A/B") for GameObjects and components.
template <ReferenceTarget T>
bool ReadField(T*& out, const json& j, LoadContext& ctx) {
    return detail::ReadPointer(out, j, ctx);
}
template <ReferenceTarget T>
bool ReadField(Ref<T>& out, const json& j, LoadContext& ctx) {
    T* p = nullptr;
    bool ok = detail::ReadPointer(p, j, ctx);
    out = Ref<T>(p);
    return ok;
}
template <class T>
bool ReadField(std::vector<T>& out, const json& j, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error("expected an array");
        return false;
    }
    out.clear();
    bool ok = true;
    for (const auto& e : j) {
        T v{};
        if (ReadField(v, e, ctx)) out.push_back(std::move(v));
        else ok = false;
    }
    return ok;
}

enum class ArgKind { None, Bool, Int, Float, String, Object, Other };

struct FieldDesc {
    std::string name;
    std::function<bool(Object&, const json&, LoadContext&)> read;
};

struct MethodDesc {
    std::string name;
    ArgKind kind = ArgKind::None;
    std::type_index argType = typeid(void);
    // arg points to a std::any holding argType (null for kind None).
    std::function<void(Object&, const std::any*)> call;
    // For kind Object: turns the referenced object into the argument.
    std::function<std::any(GameObject*)> fromObject;
    // Reads a fixed argument from template data (any type with a ReadField).
    std::function<bool(const json&, LoadContext&, std::any&)> parseArg;
};

struct TypeDesc {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index base = typeid(void);
    bool isComponent = false;
    bool isAsset = false;
    std::function<std::unique_ptr<Object>()> create;
    std::function<bool(const Object*)> isInstance;
    std::vector<FieldDesc> fields;
    std::vector<MethodDesc> methods;

    const FieldDesc* FindField(std::string_view n) const;    // bases searched too
    const MethodDesc* FindMethod(std::string_view n) const;  // bases searched too
    const TypeDesc* baseDesc() const;
};

namespace detail {
template <class A>
constexpr ArgKind KindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
    else if constexpr (std::is_pointer_v<D> && (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<D>>, GameObject> ||
                                                std::is_base_of_v<Component, std::remove_pointer_t<D>>))
        return ArgKind::Object;
    else return ArgKind::Other;
}
template <class A>
std::function<std::any(GameObject*)> ObjectConverter() {
    using D = std::decay_t<A>;
    if constexpr (KindOf<A>() == ArgKind::Object) {
        using P = std::remove_cv_t<std::remove_pointer_t<D>>;
        return [](GameObject* go) -> std::any {
            if constexpr (std::is_same_v<P, GameObject>) return std::any(static_cast<D>(go));
            else return std::any(static_cast<D>(go ? go->GetComponent<P>() : nullptr));
        };
    } else {
        return nullptr;
    }
}
}  // namespace detail

// A raw pointer to a game object or a component (or a list of them): such an object can be
// destroyed while the pointer stays, so fields hold Ref<T> instead. Pointers to shared data
// assets stay allowed: assets live as long as the run.
template <class F>
struct IsRawObjectPointer : std::false_type {};
template <class T>
struct IsRawObjectPointer<T*> : std::bool_constant<std::is_base_of_v<Object, std::remove_cv_t<T>> &&
                                                   !std::is_base_of_v<DataAsset, std::remove_cv_t<T>>> {};
template <class T>
struct IsRawObjectPointer<std::vector<T>> : IsRawObjectPointer<T> {};
template <class F>
inline constexpr bool kIsRawObjectPointer = IsRawObjectPointer<std::remove_cv_t<F>>::value;

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeDesc& d) : d_(d) {}

    template <class F, class B>
    TypeBuilder& Field(std::string name, F B::*member) {
        static_assert(std::is_base_of_v<B, C>);
        static_assert(!kIsRawObjectPointer<F>, "a field keeps an object across frames: make it an engine::Ref<T>");
        d_.fields.push_back({std::move(name), [member](Object& o, const json& j, LoadContext& ctx) {
                                 return ReadField(static_cast<C&>(o).*member, j, ctx);
                             }});
        return *this;
    }
    // A field set through a function (for values that need work when set).
    template <class F>
    TypeBuilder& Setter(std::string name, std::function<void(C&, F)> set) {
        static_assert(!kIsRawObjectPointer<std::decay_t<F>>,
                      "a field keeps an object across frames: make it an engine::Ref<T>");
        d_.fields.push_back({std::move(name), [set](Object& o, const json& j, LoadContext& ctx) {
                                 std::decay_t<F> v{};
                                 if (!ReadField(v, j, ctx)) return false;
                                 set(static_cast<C&>(o), v);
                                 return true;
                             }});
        return *this;
    }
    template <class B>
    TypeBuilder& Method(std::string name, void (B::*fn)()) {
        static_assert(std::is_base_of_v<B, C>);
        return MethodFn(std::move(name), std::function<void(C&)>([fn](C& c) { (c.*fn)(); }));
    }
    template <class B, class A>
    TypeBuilder& Method(std::string name, void (B::*fn)(A)) {
        static_assert(std::is_base_of_v<B, C>);
        return MethodFn<A>(std::move(name), std::function<void(C&, A)>([fn](C& c, A a) { (c.*fn)(a); }));
    }
    TypeBuilder& MethodFn(std::string name, std::function<void(C&)> fn) {
        MethodDesc m;
        m.name = std::move(name);
        m.call = [fn](Object& o, const std::any*) { fn(static_cast<C&>(o)); };
        d_.methods.push_back(std::move(m));
        return *this;
    }
    template <class A>
    TypeBuilder& MethodFn(std::string name, std::function<void(C&, A)> fn) {
        using D = std::decay_t<A>;
        MethodDesc m;
        m.name = std::move(name);
        m.kind = detail::KindOf<A>();
        m.argType = typeid(D);
        m.fromObject = detail::ObjectConverter<A>();
        if constexpr (requires(D & v, const json& j, LoadContext& c) { ReadField(v, j, c); }) {
            m.parseArg = [](const json& j, LoadContext& ctx, std::any& out) {
                D v{};
                if (!ReadField(v, j, ctx)) return false;
                out = std::move(v);
                return true;
            };
        }
        m.call = [fn](Object& o, const std::any* a) {
            const D* v = a ? std::any_cast<D>(a) : nullptr;
            if (!v) return;
            fn(static_cast<C&>(o), const_cast<D&>(*v));
        };
        d_.methods.push_back(std::move(m));
        return *this;
    }
    // Fields and methods registered for B apply to C too.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, C>);
        d_.base = typeid(B);
        return *this;
    }

private:
    TypeDesc& d_;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    // Registers (or re-registers) C under name. C is a Component or a DataAsset
    // with a default constructor. The engine's own types are registered at start.
    template <class C>
    TypeBuilder<C> Register(const std::string& name) {
        TypeDesc& d = Slot(name, typeid(C));
        d.isComponent = std::is_base_of_v<Component, C>;
        d.isAsset = std::is_base_of_v<DataAsset, C>;
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
            d.create = [] { return std::unique_ptr<Object>(new C()); };
        d.isInstance = [](const Object* o) { return dynamic_cast<const C*>(o) != nullptr; };
        return TypeBuilder<C>(d);
    }

    const TypeDesc* Find(std::string_view name) const;
    const TypeDesc* Find(std::type_index t) const;
    // The registered type closest to obj's dynamic type.
    const TypeDesc* TypeOf(const Object* obj) const;
    // Creates a registered component on go (not awoken when go is constructing).
    Component* AddComponent(GameObject* go, std::string_view typeName) const;
    // Sets fields from {"name": value, ...}; unknown fields and bad values are
    // logged and skipped. False when anything was skipped.
    bool ApplyFields(Object& obj, const TypeDesc& type, const json& fields, LoadContext& ctx) const;

private:
    ComponentRegistry();
    TypeDesc& Slot(const std::string& name, std::type_index t);
    std::map<std::string, std::unique_ptr<TypeDesc>, std::less<>> byName_;
    std::map<std::type_index, TypeDesc*> byType_;
    std::vector<std::unique_ptr<TypeDesc>> retired_;
};

}  // namespace engine
