/*
 * Runs a state machine over animation clips and writes the current clip's values to components
 * each frame. Advance first takes transitions that are already due, then moves time, fires the
 * events the step passed, applies the pose, and last tries transitions that wait for an exit time.
 * Events and OnClipEnd run outside code that may change the state in the middle of a step, so the
 * state's name is compared after them. The controller is shared, read-only data; state, time,
 * triggers and bools belong to each animator.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationProperties.h"
#include "engine/core/CoreLog.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller_ = std::move(c);
    // Only the state is dropped: triggers and bools set before the controller arrived stay and can
    // fire its transitions.
    state_.clear();
    if (controller_ && !controller_->defaultState().empty()) Enter(controller_->defaultState(), 0);
}

void Animator::EnsureController() {
    // Called from several entry points because Play or Advance may run before Awake. After a
    // failed load controller_ stays null, so the next call tries again.
    if (controller_ || controller.is_null()) return;
    if (controller.is_string()) {
        auto* asset = AssetDatabase::Main().Get<AnimatorControllerAsset>(controller.get<std::string>());
        if (!asset) {
            CoreError("Animator: no controller asset " + controller.get<std::string>());
            return;
        }
        SetController(asset->Get());
        return;
    }
    std::string error;
    auto c = AnimatorController::FromJson(controller, error);
    if (!c) {
        CoreError("Animator: bad controller on " + gameObject()->name() + ": " + error);
        return;
    }
    SetController(c);
}

void Animator::Awake() { EnsureController(); }

void Animator::OnEnable() {
    EnsureController();
    // Shows the pose for the current time at once, rather than leaving the old one until the next
    // Update.
    Evaluate();
}

void Animator::Update() { Advance((unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed); }

void Animator::SetTrigger(const std::string& name) { triggers_.insert(name); }
void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    EnsureController();
    if (!controller_) return;
    const AnimatorState* s = controller_->FindState(state);
    if (!s) {
        CoreError("Animator: no state " + state + " on " + gameObject()->name());
        return;
    }
    const AnimationClip* clip = controller_->FindClip(s->clip);
    // A normalised time of 0.5 in a 2 second clip starts at 1 second. A state without a clip
    // starts at 0.
    Enter(state, clip ? normalizedTime * clip->length : 0);
    if (clip) Apply(*clip, time_);
}

float Animator::normalizedTime() const {
    if (!controller_) return 0;
    const AnimatorState* s = controller_->FindState(state_);
    const AnimationClip* clip = s ? controller_->FindClip(s->clip) : nullptr;
    // With no clip or no length the state counts as finished, so an exit time of 1 or less is met
    // at once.
    if (!clip || clip->length <= 0) return 1;
    return time_ / clip->length;
}

void Animator::Enter(const std::string& state, float time) {
    state_ = state;
    time_ = time;
    // The next step includes its own start time, so an event exactly at the entry time fires;
    // clearing endNotified_ lets OnClipEnd report again.
    entered_ = true;
    endNotified_ = false;
}

// Takes at most one transition, the first in list order whose conditions all hold, so the order in
// the controller sets priority.
bool Animator::TryTransitions(bool allowExitTime) {
    for (const auto& t : controller_->transitions()) {
        if (t.from != "*" && t.from != state_) continue;
        // Without this, a "*" transition on a bool that stays true would enter its own target
        // again and again and hold it at time 0. A trigger may still restart the state, as it is
        // used up.
        if (t.from == "*" && t.to == state_ && t.trigger.empty()) continue;
        if (!t.trigger.empty() && !triggers_.count(t.trigger)) continue;
        if (!t.boolName.empty() && GetBool(t.boolName) != t.boolValue) continue;
        if (t.exitTime) {
            if (!allowExitTime || normalizedTime() < *t.exitTime) continue;
        } else if (t.trigger.empty() && t.boolName.empty()) {
            continue;  // a transition needs some condition
        }
        // A trigger is used up only by the transition taken; otherwise it stays set until a later
        // one needs it or ResetTrigger removes it.
        if (!t.trigger.empty()) triggers_.erase(t.trigger);
        Enter(t.to, 0);
        return true;
    }
    return false;
}

void Animator::Evaluate() {
    if (!controller_) return;
    const AnimatorState* s = controller_->FindState(state_);
    if (const AnimationClip* clip = s ? controller_->FindClip(s->clip) : nullptr) Apply(*clip, time_);
}

void Animator::Advance(float dt) {
    EnsureController();
    if (!controller_ || state_.empty()) return;
    // A chain of instant transitions is bounded so a cycle cannot hang the frame.
    for (int guard = 0; guard < 8 && TryTransitions(false); ++guard) {
    }

    const AnimatorState* s = controller_->FindState(state_);
    const AnimationClip* clip = s ? controller_->FindClip(s->clip) : nullptr;
    float from = time_;
    // Saved before the flag is cleared: only the first step after entry includes events exactly at
    // its start.
    bool includeFrom = entered_;
    entered_ = false;
    time_ += dt * (s ? s->speed : 1);
    // Time still counts without a clip, and normalizedTime() gives 1, so exit times can move the
    // state on.
    if (!clip) {
        TryTransitions(true);
        return;
    }
    float len = clip->length;
    std::string stateAtStart = state_;
    if (clip->loop && len > 0) {
        // Events of every pass the step covers, then wrap.
        float t0 = from;
        bool inc = includeFrom;
        // With length 1, a step from 0.9 to 2.3 fires events in (0.9, 1], then [0, 1], then [0,
        // 0.3], and leaves time_ at 0.3. Later passes include 0 because the wrap lands on it.
        while (time_ >= len) {
            FireEvents(*clip, std::fmod(t0, len), len, inc);
            if (state_ != stateAtStart) return;
            time_ -= len;
            t0 = 0;
            inc = true;
        }
        FireEvents(*clip, t0, time_, inc);
        if (state_ != stateAtStart) return;
        Apply(*clip, time_);
    } else {
        // Only the pose and the events are clamped; time_ runs on, so an exit time above 1 can be
        // reached. Once past the end, from and to both equal the length and no event fires twice.
        float to = std::min(time_, len);
        FireEvents(*clip, std::min(from, len), to, includeFrom);
        if (state_ != stateAtStart) return;
        Apply(*clip, to);
        if (time_ >= len && !endNotified_) {
            endNotified_ = true;
            OnClipEnd.Invoke(state_);
            if (state_ != stateAtStart) return;
        }
    }
    // Checked after the step so the clip's last pose and events come first. A state entered here
    // gets its pose on the next Advance.
    TryTransitions(true);
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
    std::string state = state_;
    for (const auto& e : clip.events) {
        // The start is normally excluded and the end included, so an event at 0.5 fires in the
        // step 0.4 to 0.5 and not again in 0.5 to 0.6.
        bool after = includeFrom ? e.time >= from : e.time > from;
        if (after && e.time <= to) {
            CallEvent(e);
            if (state_ != state || !IsAlive()) return;  // an event moved the animator on
        }
    }
}

void Animator::CallEvent(const AnimationEvent& e) {
    auto& reg = ComponentRegistry::Instance();
    GameObject* go = gameObject();
    // Every component of the object with a method of that name hears it.
    std::vector<Component*> targets;
    for (const auto& c : go->components())
        if (c->IsAlive()) targets.push_back(c.get());
    bool found = false;
    for (Component* c : targets) {
        if (!engine::IsAlive(c)) continue;
        const TypeDesc* type = reg.TypeOf(c);
        const MethodDesc* m = type ? type->FindMethod(e.function) : nullptr;
        if (!m) continue;
        found = true;
        // The JSON argument is converted to the kind the method takes. One of the wrong type
        // becomes false, 0 or an empty string, so the method is still called.
        std::any arg;
        switch (m->kind) {
            case ArgKind::None: m->call(*c, nullptr); continue;
            case ArgKind::Bool:
                arg = e.arg.is_boolean() ? e.arg.get<bool>() : (e.arg.is_number() && e.arg.get<double>() != 0);
                break;
            case ArgKind::Int: arg = JsonToInt(e.arg).value_or(0); break;
            case ArgKind::Float: arg = e.arg.is_number() ? e.arg.get<float>() : 0.0f; break;
            case ArgKind::String: arg = e.arg.is_string() ? e.arg.get<std::string>() : std::string(); break;
            default: continue;
        }
        m->call(*c, &arg);
    }
    if (!found) CoreError("Animator: no method " + e.function + " for an animation event on " + go->name());
}

GameObject* Animator::Target(const std::string& path) const {
    if (path.empty()) return gameObject();
    Transform* t = transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Targets and setters are looked up on every call, so none is held across frames. A binding whose
// object, component or property is not found is skipped and the rest still apply.
void Animator::Apply(const AnimationClip& clip, float t) {
    for (const auto& b : clip.curves) {
        Component* c = AnimationProperties::ResolveTarget(Target(b.path), b.type);
        const auto* set = AnimationProperties::FindFloat(b.type, b.property);
        if (c && set) (*set)(*c, b.curve.Evaluate(t));
    }
    for (const auto& b : clip.objectCurves) {
        Component* c = AnimationProperties::ResolveTarget(Target(b.path), b.type);
        const auto* set = AnimationProperties::FindObject(b.type, b.property);
        // Null when the binding has no keys, in which case the property is left as it is.
        const std::string* v = b.Evaluate(t);
        if (c && set && v) (*set)(*c, *v);
    }
}

// Events and templates find members by these strings, so renaming one breaks the data that uses
// it. Play is wrapped to take the state alone and starts it at time 0.
void RegisterAnimationComponents() {
    auto& reg = ComponentRegistry::Instance();
    reg.Register<AnimatorControllerAsset>("AnimatorController").Field("definition", &AnimatorControllerAsset::definition);
    reg.Register<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Field("speed", &Animator::speed)
        .Field("OnClipEnd", &Animator::OnClipEnd)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .MethodFn<std::string>("Play", [](Animator& a, std::string s) { a.Play(s); })
        .Base<Behaviour>();
}

}  // namespace engine
