/*
 * Gives each object an id and a life token, and passes requests for destruction or survival across
 * scene loads to the current engine.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/CoreLog.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// Atomic, so objects created on different threads still get distinct ids.
std::atomic<uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++), token_(std::make_shared<detail::LifeToken>()) {}

// A Ref shares the token and may outlive the object, so it reads this flag instead of freed
// memory.
Object::~Object() { token_->alive = false; }

void Object::Destroy(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    Engine* e = Engine::Current();
    if (!e) return;
    e->DestroyLater(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    Engine* e = Engine::Current();
    if (!e) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;  // assets live for the whole run anyway
    // The scene is changed from the root down, so parent and children stay in one scene.
    GameObject* root = go->transform()->root()->gameObject();
    if (root != go)
        CoreWarning("DontDestroyOnLoad works on root objects; keeping the whole tree of '" + root->name() + "'");
    root->SetSceneRecursive(e->scenes().persistentScene());
}

}  // namespace engine
