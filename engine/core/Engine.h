#pragma once
// The frame loop. Engine::Get() is the newest living Engine.
//
// Order of one frame (Step or RunFrame):
//   1. time advances (frameCount, deltaTime, time, realtimeSinceStartup)
//   2. hooks.platformEvents  (window events, web request polling, audio)
//   3. hooks.input           (touches, keys)
//   4. scene operations      (pending loads become scenes, pending unloads go)
//   5. Start                 for every enabled component that has not started
//   6. Update
//   7. routines              (all waits except EndOfFrame)
//   8. LateUpdate
//   9. hooks.render
//  10. end-of-frame routines (EndOfFrame waits)
//  11. deferred destruction  (OnDisable + OnDestroy of Destroy()ed objects)
//  12. hooks.frameEnd
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Scene;
class SceneSystem;
class AssetDatabase;

// Ordered list of functions run at one point of the frame.
class HookList {
public:
    using Fn = std::function<void()>;
    int Add(Fn fn) {
        items_.emplace_back(++next_, std::move(fn));
        return next_;
    }
    void Remove(int id) {
        for (auto& it : items_)
            if (it.first == id) it.second = nullptr;
    }
    void Run() {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].second) {
                auto fn = items_[i].second;
                fn();
            }
        std::erase_if(items_, [](auto& it) { return !it.second; });
    }
    bool empty() const { return items_.empty(); }

private:
    std::vector<std::pair<int, Fn>> items_;
    int next_ = 0;
};

enum class ClockKind { Virtual, Real };

struct EngineOptions {
    // Virtual: time moves only by the dt given to Step. Real: RunFrame measures
    // the steady clock (frames longer than maximumDeltaTime are clamped).
    ClockKind clock = ClockKind::Virtual;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* Current();

    struct Hooks {
        HookList platformEvents;
        HookList input;
        HookList render;
        HookList frameEnd;
    } hooks;

    // One frame of dt unscaled seconds; the virtual clock advances by dt.
    void Step(float dt);
    // One frame measured on the engine's clock (real clock: elapsed time).
    void RunFrame();
    bool inFrame() const { return inFrame_; }

    // Notifications to every awoken component on an active object.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    // OnApplicationQuit to every component, then quitRequested() turns true.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    // True while the engine destroys everything on its way out (singletons should
    // not create new objects then).
    bool tearingDown() const { return tearingDown_; }

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    double ClockNow() const;  // clock seconds since the engine started
    ClockKind clockKind() const { return options_.clock; }

    RoutineScheduler& routines() { return *routines_; }
    // Starts a routine owned by no behaviour (stopped only by StopRoutine or
    // when the engine goes).
    RoutineHandle StartRoutine(Routine r) { return routines_->Start(std::move(r), nullptr); }
    void StopRoutine(RoutineHandle h) { routines_->Stop(h); }

    SceneSystem& scenes() { return *scenes_; }
    AssetDatabase& assets() { return *assets_; }

    // Object management (GameObject::Create and Object::Destroy land here).
    GameObject* CreateGameObject(std::string name, Transform* parent, Scene* scene, bool constructing = false);
    // Awake (if needed) and OnEnable of one component whose object is active.
    void WakeComponent(Component* c);
    void DestroyLater(Object* obj);
    // Runs OnDisable/OnDestroy of obj's tree now and frees it at the next safe
    // point (at once outside a frame). Used by scene unloading and teardown.
    void DestroyNow(GameObject* go);
    void DestroyNow(Component* c);
    const std::vector<Component*>& components() const { return components_; }
    std::vector<GameObject*> objects() const;

    // Internal life-cycle plumbing used by GameObject/Behaviour.
    void RegisterComponent(Component* c) { components_.push_back(c); }
    void ActivateTree(GameObject* go);    // Awake/OnEnable of an object that became active
    void DeactivateTree(GameObject* go);  // OnDisable of an object that became inactive
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    // Calls fn inside try/catch, logging what escapes (name: for the log line).
    void SafeCall(Component* c, const char* what, const std::function<void()>& fn);

    // Keeps obj until the next safe point, then frees it.
    void Bury(std::unique_ptr<Object> obj) { graveyard_.push_back(std::move(obj)); }
    // Frees everything already destroyed (only outside component iteration).
    void CollectGarbage();
    void ProcessDestroyQueue();

private:
    void RunFrameWithDelta(float dt);
    void CollectTree(GameObject* go, std::vector<GameObject*>& out);
    void TearDown();

    EngineOptions options_;
    Engine* previous_ = nullptr;
    TimeState time_;
    std::chrono::steady_clock::time_point startReal_;
    double virtualNow_ = 0;
    double lastFrameClock_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    int iterationDepth_ = 0;
    bool componentGarbage_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Object*> destroyQueue_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SceneSystem> scenes_;
    std::unique_ptr<AssetDatabase> assets_;
};

}  // namespace engine
