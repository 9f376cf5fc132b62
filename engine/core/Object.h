#pragma once
// Identity of every engine object and the weak handle that reads as null once the
// object is destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class GameObject;

namespace detail {
struct LifeToken {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return id_; }
    const std::string& name() const { return name_; }
    virtual void SetName(std::string n) { name_ = std::move(n); }

    // False once the object has been destroyed (its memory may still exist for a
    // moment, but no Ref reaches it any more).
    bool IsAlive() const { return token_->alive; }
    // True from the Destroy call until the object is gone.
    bool IsDestroyPending() const { return destroyPending_; }

    // Destroys a GameObject (with its children) or a component at the end of the
    // current frame. Null or already destroyed objects are ignored.
    static void Destroy(Object* obj);
    // Marks a root object (or the root of obj's tree) to survive scene loads.
    static void DontDestroyOnLoad(Object* obj);

    const std::shared_ptr<detail::LifeToken>& lifeToken() const { return token_; }

protected:
    void MarkDead() { token_->alive = false; }
    bool destroyPending_ = false;

private:
    friend class Engine;
    friend class GameObject;
    uint64_t id_;
    std::string name_;
    std::shared_ptr<detail::LifeToken> token_;
};

// Weak handle: reads as null once the object it points to is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), token_(p ? p->lifeToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.ptrUnchecked()), token_(o.tokenUnchecked()) {}

    T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(T* p) const { return Get() == p; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return Get() == o.Get();
    }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    T* ptrUnchecked() const { return ptr_; }
    const std::shared_ptr<detail::LifeToken>& tokenUnchecked() const { return token_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<detail::LifeToken> token_;
};

// Null when the pointer is null or the object has been destroyed.
inline bool IsAlive(const Object* o) { return o && o->IsAlive(); }

}  // namespace engine
