/*
 * Owns the game objects and drives them through frames, life-cycle callbacks and destruction. Step
 * and RunFrame both end in RunFrameWithDelta, which advances time and then runs hooks, scene
 * operations, component callbacks and routines in a fixed order. Components are owned by their
 * objects, while components_ holds plain pointers in registration order for the loops. Destruction
 * has three stages: DestroyLater queues, DestroyNow delivers OnDisable and OnDestroy and marks
 * dead, and CollectGarbage frees the memory once no callback is running.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/CoreLog.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

// Destroy()ed (or under a Destroy()ed object): no more Start or updates.
bool Dying(const Component* c) {
    // The walk up the parents is needed because DestroyLater flags just the object it is given;
    // the children get their flag later, in DestroyNow.
    if (c->IsDestroyPending()) return true;
    for (const GameObject* g = c->gameObject(); g; g = g->parentObject())
        if (g->IsDestroyPending()) return true;
    return false;
}

std::string Describe(Component* c) {
    const TypeDesc* t = ComponentRegistry::Instance().TypeOf(c);
    std::string type = t ? t->name : typeid(*c).name();
    return type + " on '" + (c->gameObject() ? c->gameObject()->name() : std::string()) + "'";
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(options), startReal_(std::chrono::steady_clock::now()) {
    previous_ = g_current;  // engines nest: the newest is current until it goes
    g_current = this;
    routines_ = std::make_unique<RoutineScheduler>(&time_);
    assets_ = std::make_unique<AssetDatabase>();
    scenes_ = std::make_unique<SceneSystem>(*this);
}

Engine::~Engine() {
    TearDown();
    if (g_current == this) g_current = previous_;
}

void Engine::TearDown() {
    // Set before anything is destroyed, so that Behaviour::StartRoutine refuses new routines from
    // OnDisable and OnDestroy handlers.
    tearingDown_ = true;
    routines_->StopAll();
    scenes_->TearDown();
    // Whatever is left (objects outside any scene).
    for (GameObject* g : objects())
        if (g->IsAlive() && !g->parentObject()) DestroyNow(g);
    CollectGarbage();
    // A second stop, because Engine::StartRoutine does not test tearingDown_ and a handler may
    // have used it during the destruction above.
    routines_->StopAll();
    // Assets go after the objects, whose OnDisable and OnDestroy may still use them.
    assets_.reset();
    scenes_.reset();
    routines_.reset();
}

Engine& Engine::Get() {
    if (!g_current) {
        CoreError("no Engine exists");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::Current() { return g_current; }

double Engine::ClockNow() const {
    if (options_.clock == ClockKind::Virtual) return virtualNow_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startReal_).count();
}

void Engine::Step(float dt) {
    if (dt < 0) dt = 0;
    if (options_.clock == ClockKind::Virtual) virtualNow_ += dt;
    RunFrameWithDelta(dt);
}

void Engine::RunFrame() {
    double now = ClockNow();
    float dt = static_cast<float>(now - lastFrameClock_);
    // On the real clock the first frame would otherwise count the time spent between construction
    // and the first call.
    if (time_.frameCount == 0 && options_.clock == ClockKind::Real) dt = 0;
    // What the clamp cuts off is lost, not made up later, since lastFrameClock_ follows the clock
    // itself. With a maximum of 0.1, a stall of 2 seconds yields one frame of 0.1.
    dt = std::clamp(dt, 0.0f, time_.maximumDeltaTime);
    RunFrameWithDelta(dt);
}

void Engine::SafeCall(Component* c, const char* what, const std::function<void()>& fn) {
    // While the depth is above zero CollectGarbage returns at once, so a component that destroys
    // itself stays in memory until its own callback has returned. A counter is used rather than a
    // flag because callbacks nest, as when Awake adds another component.
    ++iterationDepth_;
    try {
        fn();
    } catch (const std::exception& ex) {
        CoreError(std::string("exception in ") + what + " of " + Describe(c) + ": " + ex.what());
    } catch (...) {
        CoreError(std::string("unknown exception in ") + what + " of " + Describe(c));
    }
    --iterationDepth_;
}

void Engine::RunFrameWithDelta(float dt) {
    if (inFrame_) {
        CoreError("a frame was started inside a frame");
        return;
    }
    inFrame_ = true;
    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    time_.realtimeSinceStartup = ClockNow();
    lastFrameClock_ = time_.realtimeSinceStartup;

    hooks.platformEvents.Run();
    hooks.input.Run();
    scenes_->ProcessOperations();
    // DestroyNow does not free memory inside a frame, so what the scene operations destroyed is
    // freed here, before the component loops start.
    CollectGarbage();

    // Start: components may be added while this runs; they start this frame too.
    for (size_t i = 0; i < components_.size(); ++i) {
        // Indexing rather than iterators, because a callback that adds a component may reallocate
        // components_.
        Component* c = components_[i];
        if (!c || !c->IsAlive() || !c->enabledDelivered_ || c->started_ || Dying(c)) continue;
        // Set before the call, so a Start that throws is not repeated in the next frame.
        c->started_ = true;
        SafeCall(c, "Start", [c] { c->Start(); });
    }
    // The count is taken once, so components added during Update are not visited; they have not
    // started and wait for the next frame's Start.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || !c->IsAlive() || !c->enabledDelivered_ || !c->started_ || Dying(c)) continue;
        SafeCall(c, "Update", [c] { c->Update(); });
    }
    routines_->RunUpdatePhase();
    const size_t m = components_.size();
    for (size_t i = 0; i < m; ++i) {
        Component* c = components_[i];
        if (!c || !c->IsAlive() || !c->enabledDelivered_ || !c->started_ || Dying(c)) continue;
        SafeCall(c, "LateUpdate", [c] { c->LateUpdate(); });
    }
    hooks.render.Run();
    routines_->RunEndOfFramePhase();
    ProcessDestroyQueue();
    CollectGarbage();
    hooks.frameEnd.Run();
    inFrame_ = false;
}

// Disabled components are told too: the test asks for an awoken component on an active object, not
// for enabledDelivered_. The loop runs over a copy of the list, so handlers may add components.
void Engine::SendApplicationPause(bool paused) {
    for (Component* c : AllComponents())
        if (c->awoken_ && c->gameObject()->activeInHierarchy())
            SafeCall(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

void Engine::SendApplicationFocus(bool focused) {
    for (Component* c : AllComponents())
        if (c->awoken_ && c->gameObject()->activeInHierarchy())
            SafeCall(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
}

void Engine::Quit() {
    for (Component* c : AllComponents())
        if (c->awoken_ && c->gameObject()->activeInHierarchy())
            SafeCall(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    // Set last, so quitRequested() is still false inside the OnApplicationQuit handlers of a first
    // Quit.
    quitRequested_ = true;
}

GameObject* Engine::CreateGameObject(std::string name, Transform* parent, Scene* scene, bool constructing) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->SetName(std::move(name));
    // Must be set before the Transform is added, or Attach would wake it at once.
    go->constructing_ = constructing;
    // A dead parent is dropped and the new object becomes a root.
    if (parent && !parent->IsAlive()) parent = nullptr;
    // A parent's scene wins over the scene argument, so a tree does not span scenes; the active
    // scene is the last choice. scenes_ is null while the constructor is still building it.
    go->scene_ = parent ? parent->gameObject()->scene() : (scene ? scene : (scenes_ ? scenes_->activeScene() : nullptr));
    objects_.push_back(std::move(owned));
    go->AddComponent<Transform>();
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    }
    return go;
}

std::vector<GameObject*> Engine::objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& g : objects_)
        if (g->IsAlive()) out.push_back(g.get());
    return out;
}

void Engine::WakeComponent(Component* c) {
    GameObject* go = c->gameObject();
    if (!c->IsAlive() || !go->activeInHierarchy()) return;
    if (!c->awoken_) {
        // Set before Awake runs, so a nested wake, for example from SetActive inside Awake, does
        // not deliver it twice.
        c->awoken_ = true;
        SafeCall(c, "Awake", [c] { c->Awake(); });
    }
    // Checked again because Awake may have destroyed or disabled the component or deactivated its
    // object. In those cases OnEnable is held back.
    if (c->IsAlive() && !c->destroyPending_ && c->IsEnabled() && !c->enabledDelivered_ && go->activeInHierarchy()) {
        c->enabledDelivered_ = true;
        SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
    }
}

void Engine::ActivateTree(GameObject* go) {
    if (!go->IsAlive() || go->constructing_ || !go->activeInHierarchy()) return;
    // The size is read anew on each pass since Awake may add components. Those were already woken
    // by Attach, and the flags in WakeComponent make a second visit harmless.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (!go->activeInHierarchy()) return;
        WakeComponent(c);
    }
    // Iterates over a copy because callbacks may move children to another parent. A child that is
    // switched off itself stays asleep together with its subtree.
    for (Transform* ch : std::vector<Transform*>(go->transform_->children()))
        if (ch->IsAlive() && ch->gameObject()->activeSelf_) ActivateTree(ch->gameObject());
}

void Engine::DeactivateTree(GameObject* go) {
    if (!go->IsAlive()) return;
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->enabledDelivered_) DisableComponent(c);
        // Deactivation also ends the routines, after OnDisable so that those started there are
        // caught. DisableComponent alone stops none.
        if (dynamic_cast<Behaviour*>(c)) routines_->StopOwner(static_cast<Behaviour*>(c));
    }
    for (Transform* ch : std::vector<Transform*>(go->transform_->children()))
        if (ch->IsAlive()) DeactivateTree(ch->gameObject());
}

void Engine::EnableComponent(Component* c) {
    // A component that has not been awoken waits for its object to become active, where
    // ActivateTree delivers Awake and OnEnable together.
    if (c->awoken_) WakeComponent(c);
}

void Engine::DisableComponent(Component* c) {
    if (!c->enabledDelivered_) return;
    c->enabledDelivered_ = false;
    SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
}

void Engine::DestroyLater(Object* obj) {
    if (!obj || !obj->IsAlive() || obj->destroyPending_) return;
    if (auto* t = dynamic_cast<Transform*>(obj)) {
        CoreError("a Transform cannot be destroyed on its own; destroy '" + t->gameObject()->name() + "' instead");
        return;
    }
    if (!dynamic_cast<GameObject*>(obj) && !dynamic_cast<Component*>(obj)) {
        CoreWarning("Destroy ignored for an object that is not a scene object");
        return;
    }
    // The flag keeps a second Destroy from queueing the object again and makes Dying hold back
    // Start and updates at once, while OnDisable and OnDestroy wait for the queue.
    obj->destroyPending_ = true;
    destroyQueue_.push_back(obj);
}

void Engine::ProcessDestroyQueue() {
    // Handlers may destroy further objects, which land in the fresh queue for the next round: if
    // A's OnDestroy destroys B, B goes in round two. After 64 rounds the rest waits for the next
    // call.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        // Objects first so that a component destroyed with its object is handled once.
        for (Object* o : queue)
            if (auto* g = dynamic_cast<GameObject*>(o); g && g->IsAlive()) DestroyNow(g);
        for (Object* o : queue)
            if (auto* c = dynamic_cast<Component*>(o); c && c->IsAlive()) DestroyNow(c);
    }
}

void Engine::CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* ch : go->transform_->children())
        if (ch->IsAlive()) CollectTree(ch->gameObject(), out);
}

// Works on the whole tree in passes, parents before children: first OnDisable throughout, then
// OnDestroy, and only then is anything marked dead. An OnDestroy handler can therefore still reach
// the other objects of the tree.
void Engine::DestroyNow(GameObject* go) {
    if (!go || !go->IsAlive()) return;
    std::vector<GameObject*> tree;
    CollectTree(go, tree);
    for (GameObject* g : tree) g->destroyPending_ = true;
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->destroyPending_ = true;
            if (auto* b = dynamic_cast<Behaviour*>(c)) routines_->StopOwner(b);
            if (c->enabledDelivered_) DisableComponent(c);
        }
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->IsAlive() && c->awoken_ && !c->destroyDelivered_) {
                c->destroyDelivered_ = true;
                SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
            if (auto* b = dynamic_cast<Behaviour*>(c)) routines_->StopOwner(b);  // started in OnDestroy
        }
    for (GameObject* g : tree) {
        for (auto& c : g->components_) c->MarkDead();
        g->MarkDead();
    }
    // Only the top is unlinked, from a parent that may live on; links inside the tree go with it.
    if (Transform* p = go->transform_->parent_) {
        std::erase(p->children_, go->transform_);
        go->transform_->parent_ = nullptr;
        if (p->IsAlive())
            for (auto& c : p->gameObject()->components_)
                if (c->IsAlive() && c->awoken_) c->OnTransformChildrenChanged();
    }
    componentGarbage_ = true;
    // Outside frames and callbacks the memory is freed right here, so the caller's pointer is
    // invalid on return.
    if (!inFrame_ && iterationDepth_ == 0) CollectGarbage();
}

void Engine::DestroyNow(Component* c) {
    if (!c || !c->IsAlive()) return;
    c->destroyPending_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) routines_->StopOwner(b);
    if (c->enabledDelivered_) DisableComponent(c);
    if (c->awoken_ && !c->destroyDelivered_) {
        c->destroyDelivered_ = true;
        SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) routines_->StopOwner(b);
    c->MarkDead();
    componentGarbage_ = true;
    if (!inFrame_ && iterationDepth_ == 0) CollectGarbage();
}

void Engine::CollectGarbage() {
    if (iterationDepth_ > 0) return;
    if (componentGarbage_) {
        componentGarbage_ = false;
        // The plain pointers must go before their owners are freed below, or components_ would
        // keep dangling entries.
        std::erase_if(components_, [](Component* c) { return !c || !c->IsAlive(); });
        // Dead objects are moved aside and freed after objects_ is compacted, so no destructor
        // runs while the list has empty slots.
        std::vector<std::unique_ptr<GameObject>> dead;
        for (auto& g : objects_) {
            if (!g->IsAlive()) {
                dead.push_back(std::move(g));
                continue;
            }
            auto& comps = g->components_;
            for (auto& c : comps)
                if (!c->IsAlive()) graveyard_.push_back(std::move(c));
            std::erase_if(comps, [](auto& c) { return !c; });
        }
        std::erase_if(objects_, [](auto& g) { return !g; });
        dead.clear();
    }
    graveyard_.clear();
}

}  // namespace engine
