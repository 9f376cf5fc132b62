#pragma once
// Animation data: clips of property curves with events, and a controller of
// states joined by transitions fired by triggers, bools or the end of a clip.
//
// Controller JSON:
// {
//   "parameters": [{"name": "Show", "type": "trigger"}, {"name": "Open", "type": "bool"}],
//   "defaultState": "Hidden",
//   "states": [{"name": "Hidden", "clip": "hidden"}, {"name": "Shown", "clip": "show", "speed": 1}],
//   "transitions": [
//     {"from": "Hidden", "to": "Shown", "trigger": "Show"},
//     {"from": "Shown", "to": "Idle", "exitTime": 1.0},       // when the clip has played once
//     {"from": "*", "to": "Hidden", "trigger": "Hide"}        // from any state
//   ],
//   "clips": {
//     "show": {"length": 0.5, "loop": false,
//              "curves": [{"path": "Panel", "type": "Transform", "property": "localScale.x",
//                          "keys": [[0, 0], [0.5, 1]], "interpolation": "smooth"}],
//              "objectCurves": [{"path": "", "type": "Image", "property": "sprite",
//                                "keys": [[0, "frame0"], [0.25, "frame1"]]}],
//              "events": [{"time": 0.5, "function": "OnShown", "arg": 1}]}
//   }
// }
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Registry.h"

namespace engine {

struct CurveBinding {
    std::string path;      // child path from the animator's object; "" is the object itself
    std::string type;      // registered component type name
    std::string property;  // registered animation property
    AnimationCurve curve;
};

struct ObjectCurveBinding {
    std::string path, type, property;
    std::vector<std::pair<float, std::string>> keys;  // held until the next key
    const std::string* Evaluate(float t) const;
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    nlohmann::json arg;  // null, bool, number or string
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<CurveBinding> curves;
    std::vector<ObjectCurveBinding> objectCurves;
    std::vector<AnimationEvent> events;  // sorted by time

    static bool FromJson(const std::string& name, const nlohmann::json& j, AnimationClip& out, std::string& error);
};

struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1;
};

struct AnimatorTransition {
    std::string from;  // "*" for any state
    std::string to;
    std::string trigger;   // empty: no trigger needed
    std::string boolName;  // empty: no bool condition
    bool boolValue = true;
    std::optional<float> exitTime;  // normalised time of the source state
};

struct AnimatorParameter {
    enum class Kind { Trigger, Bool, Float, Int } kind = Kind::Trigger;
    std::string name;
};

class AnimatorController {
public:
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, std::string& error);

    const AnimatorState* FindState(const std::string& name) const;
    const AnimationClip* FindClip(const std::string& name) const;
    const std::string& defaultState() const { return defaultState_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

private:
    std::string defaultState_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<AnimatorParameter> parameters_;
    std::map<std::string, AnimationClip> clips_;
};

// A controller kept as a shared data asset, so templates can name it.
class AnimatorControllerAsset : public DataAsset {
public:
    nlohmann::json definition;
    std::shared_ptr<AnimatorController> Get();

private:
    std::shared_ptr<AnimatorController> built_;
};

}  // namespace engine
