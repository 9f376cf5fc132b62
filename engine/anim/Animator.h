#pragma once
// Plays an AnimatorController on its object: the current state's clip drives the
// bound properties, triggers and bools move between states, animation events call
// component methods by name on the animator's object, and OnClipEnd is invoked
// (with the state's name) when a non-looping clip reaches its end.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Behaviour {
public:
    // Template fields: "controller" is an asset name or an inline definition.
    nlohmann::json controller;
    bool unscaledTime = false;
    float speed = 1;
    CallbackList<std::string> OnClipEnd;

    void SetController(std::shared_ptr<AnimatorController> c);
    const AnimatorController* GetController() const { return controller_.get(); }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Jumps to a state at once, at a normalised time of its clip.
    void Play(const std::string& state, float normalizedTime = 0);

    const std::string& GetCurrentStateName() const { return state_; }
    bool IsInState(const std::string& name) const { return state_ == name; }
    // Seconds into the current state, and the same in clip lengths.
    float stateTime() const { return time_; }
    float normalizedTime() const;
    // Applies the current pose without advancing time.
    void Evaluate();
    // Advances by dt seconds (the frame loop calls it from Update).
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void EnsureController();
    void Enter(const std::string& state, float time);
    bool TryTransitions(bool allowExitTime);
    void Apply(const AnimationClip& clip, float t);
    void FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
    void CallEvent(const AnimationEvent& e);
    GameObject* Target(const std::string& path) const;

    std::shared_ptr<AnimatorController> controller_;
    std::string state_;
    float time_ = 0;
    bool entered_ = false;  // events at time 0 of the new state are still due
    bool endNotified_ = false;
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
};

void RegisterAnimationComponents();

}  // namespace engine
