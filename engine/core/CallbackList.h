#pragma once
// A list of callbacks invoked together (a button's press, a listener's response).
//
// Persistent entries come from template data: a target object, a method registered
// by name, and optionally a fixed argument (any type with a ReadField: numbers,
// strings, enumerations as integers, asset names, object references). Runtime entries are functions added in
// code. Invoke calls the persistent entries in order, then the runtime ones;
// entries whose target has been destroyed are skipped.
//
// JSON of a CallbackList field:
//   [ {"target": "#menu", "component": "UIManager", "method": "OnShopButtonPressed"},
//     {"target": "Panel", "component": "GameObject", "method": "SetActive", "arg": false},
//     {"target": ".", "method": "OnValue"} ]          // gets the invoked value
// "component" may be left out: the first component of the target with a method of
// that name is taken.
#include <algorithm>
#include <any>
#include <functional>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Registry.h"

namespace engine {

struct PersistentCall {
    Ref<Object> target;
    const MethodDesc* method = nullptr;
    bool hasFixedArg = false;
    std::any fixedArg;              // read with the method's argument type
    Ref<GameObject> fixedObject;    // for object arguments (converted when invoked)
    bool passesInvokedArg = false;  // the method takes the invoked value
};

namespace detail {
// Reads persistent entries; invokedArg is the list's argument type (void for none).
bool LoadPersistentCalls(const json& j, LoadContext& ctx, std::type_index invokedArg, std::vector<PersistentCall>& out);
void InvokePersistent(const PersistentCall& c, const std::any* invoked);

template <class... Args>
struct FirstArg {
    using type = void;
};
template <class A>
struct FirstArg<A> {
    using type = std::decay_t<A>;
};
}  // namespace detail

template <class... Args>
class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    // Returns an id for RemoveListener. With an owner, the entry is skipped once
    // the owner is destroyed.
    int AddListener(Fn fn, Object* owner = nullptr) {
        runtime_.push_back({++nextId_, std::move(fn), owner ? Ref<Object>(owner) : Ref<Object>(), owner != nullptr});
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(runtime_, [id](const Entry& e) { return e.id == id; });
    }
    // Removes the runtime entries (persistent ones stay).
    void RemoveAllListeners() { runtime_.clear(); }

    void AddPersistent(PersistentCall c) { persistent_.push_back(std::move(c)); }
    const std::vector<PersistentCall>& persistent() const { return persistent_; }
    size_t GetPersistentEventCount() const { return persistent_.size(); }
    size_t GetRuntimeListenerCount() const { return runtime_.size(); }

    void Invoke(Args... args) {
        auto persistent = persistent_;
        if constexpr (sizeof...(Args) == 1) {
            std::any invoked = std::any(typename detail::FirstArg<Args...>::type(args...));
            for (const auto& c : persistent) detail::InvokePersistent(c, &invoked);
        } else {
            for (const auto& c : persistent) detail::InvokePersistent(c, nullptr);
        }
        std::vector<int> ids;
        ids.reserve(runtime_.size());
        for (const auto& e : runtime_) ids.push_back(e.id);
        for (int id : ids) {
            auto it = std::find_if(runtime_.begin(), runtime_.end(), [id](const Entry& e) { return e.id == id; });
            if (it == runtime_.end()) continue;  // removed by an earlier callback
            if (it->hasOwner && !it->owner) continue;
            Fn fn = it->fn;
            fn(args...);
        }
    }

    // Replaces the persistent entries from template data.
    bool Load(const json& j, LoadContext& ctx) {
        persistent_.clear();
        if constexpr (sizeof...(Args) <= 1) {
            return detail::LoadPersistentCalls(j, ctx, typeid(typename detail::FirstArg<Args...>::type), persistent_);
        } else {
            ctx.Error("callback lists with several arguments have no template form");
            return false;
        }
    }

private:
    struct Entry {
        int id;
        Fn fn;
        Ref<Object> owner;
        bool hasOwner;
    };
    std::vector<PersistentCall> persistent_;
    std::vector<Entry> runtime_;
    int nextId_ = 0;
};

template <class... Args>
bool ReadField(CallbackList<Args...>& out, const json& j, LoadContext& ctx) {
    return out.Load(j, ctx);
}

}  // namespace engine
