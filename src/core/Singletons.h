#pragma once
// The five singleton bases of the game's global services. The type parameter is
// the service class itself (CRTP); each base holds one static reference.
//
//   Singleton<T>                         plain object, made on first read, kept for the run
//   SingletonPersistent<T>               component; registers itself when created, survives scene loads
//   SingletonComponent<T>                component; registers itself when created, ends with its scene
//   SingletonPersistentAutoCreate<T>     component; found or created on first read, survives scene loads
//   SingletonComponentAutoCreate<T>      component; found or created on first read
//
// Derived classes that override Awake must call the base's Awake first.
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Quillfen::Utilities {

namespace detail {
// The registered type name of T, or its C++ name.
std::string SingletonTypeName(const std::type_info& type);
void LogMoreThanOne(const std::string& typeName);
// A component created while another instance is held destroys its whole object
// and reports true; otherwise the instance is taken when `take` is set.
template <class T>
bool DestroyIfDuplicate(engine::Ref<T>& instance, T* self, bool take) {
    if (instance && instance.Get() != self) {
        engine::Object::Destroy(self->gameObject());
        return true;
    }
    if (take) instance = engine::Ref<T>(self);
    return false;
}
// Every live component of dynamic type T in the loaded scenes, in creation order.
template <class T>
std::vector<T*> FindLoaded() {
    std::vector<T*> out;
    for (engine::Component* c : engine::AllComponents())
        if (c && c->IsAlive() && !c->IsDestroyPending())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}
}  // namespace detail

template <class T>
class Singleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    Singleton() = default;
};

template <class T>
class SingletonPersistent : public engine::Behaviour {
public:
    static T* Instance() { return instance_.Get(); }

    void Awake() override {
        duplicate_ = detail::DestroyIfDuplicate(instance_, static_cast<T*>(this), true);
        if (duplicate_) return;
        transform()->SetParent(nullptr);
        engine::Object::DontDestroyOnLoad(gameObject());
    }
    // True for a component that found another one registered and is going away.
    bool IsDuplicate() const { return duplicate_; }

private:
    static inline engine::Ref<T> instance_;
    bool duplicate_ = false;
};

template <class T>
class SingletonComponent : public engine::Behaviour {
public:
    static T* Instance() { return instance_.Get(); }

    void Awake() override { duplicate_ = detail::DestroyIfDuplicate(instance_, static_cast<T*>(this), true); }
    bool IsDuplicate() const { return duplicate_; }

private:
    static inline engine::Ref<T> instance_;
    bool duplicate_ = false;
};

template <class T>
class SingletonPersistentAutoCreate : public engine::Behaviour {
public:
    static T* Instance() {
        if (instance_) return instance_.Get();
        T* taken = nullptr;
        auto found = detail::FindLoaded<T>();
        if (!found.empty()) {
            taken = found.front();
            if (found.size() > 1) detail::LogMoreThanOne(detail::SingletonTypeName(typeid(T)));
        } else {
            auto* go = engine::GameObject::Create(detail::SingletonTypeName(typeid(T)));
            taken = go->AddComponent<T>();
        }
        instance_ = engine::Ref<T>(taken);
        engine::Object::DontDestroyOnLoad(taken->gameObject());
        return taken;
    }
    static bool HasInstance() { return static_cast<bool>(instance_); }

    void Awake() override { duplicate_ = detail::DestroyIfDuplicate(instance_, static_cast<T*>(this), false); }
    bool IsDuplicate() const { return duplicate_; }

private:
    static inline engine::Ref<T> instance_;
    bool duplicate_ = false;
};

template <class T>
class SingletonComponentAutoCreate : public engine::Behaviour {
public:
    static T* Instance() {
        if (instance_) return instance_.Get();
        auto found = detail::FindLoaded<T>();
        T* taken = nullptr;
        if (!found.empty()) {
            taken = found.front();
            if (found.size() > 1) detail::LogMoreThanOne(detail::SingletonTypeName(typeid(T)));
        } else {
            taken = engine::GameObject::Create(detail::SingletonTypeName(typeid(T)))->AddComponent<T>();
        }
        instance_ = engine::Ref<T>(taken);
        return taken;
    }

    void OnDestroy() override {
        if (instance_.Get() == static_cast<T*>(this)) instance_.Reset();
    }
    void OnApplicationQuit() override { instance_.Reset(); }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace Quillfen::Utilities
