#pragma once
// Components live on a GameObject. Behaviour adds the enabled flag, routines and
// the per-frame life cycle.
//
// Life cycle (per component, as the Engine calls it):
//   Awake       once, when its object is first active in the hierarchy (at
//               AddComponent on an active object, at activation otherwise, after
//               all fields of a template or scene are set)
//   OnEnable    each time it becomes enabled and active (right after Awake)
//   Start       once, in the Start phase of the first frame it is enabled
//   Update / LateUpdate  every frame while enabled and active
//   OnDisable   each time it stops being enabled and active (also before OnDestroy)
//   OnDestroy   once, at the end of the frame of Destroy (only if it was awoken)
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    // Component shortcuts to its object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Behaviours report their flag; other components are always enabled.
    virtual bool IsEnabled() const { return true; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    // Enabled and on an object active in the hierarchy (OnEnable delivered).
    bool isActiveAndEnabled() const { return enabledDelivered_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledDelivered_ = false;
    bool destroyDelivered_ = false;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool IsEnabled() const override { return enabled_; }

    // Starts r on this behaviour (runs it at once up to its first wait). Fails with
    // a logged error, returning an empty handle, when the object is inactive.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle h) const;

private:
    bool enabled_ = true;
};

}  // namespace engine
