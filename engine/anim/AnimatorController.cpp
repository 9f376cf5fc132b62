/*
 * Turns JSON into clips, states and transitions, and answers lookups by name. Parsing goes from
 * clips to states to transitions, since each step checks names against the one before. The first
 * error stops the build and gives null with a message, so a half-built controller does not get
 * out. Once built, a controller has no public way to change, which lets several animators share it
 * and hold pointers into it while it lives.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine {

// Gives the value of the last key at or before t, or the first key's value when t comes before it.
// With keys at 0 and 0.25, t = 0.2 gives the first and t = 0.25 the second. Null means there are
// no keys.
const std::string* ObjectCurveBinding::Evaluate(float t) const {
    const std::string* v = nullptr;
    for (const auto& [time, value] : keys) {
        if (time > t && v) break;
        v = &value;
    }
    return v;
}

// Fills a local clip and moves it to out at the end, so out is untouched on failure. Values of the
// wrong JSON type throw from the library instead of returning false; the controller's FromJson
// catches that.
bool AnimationClip::FromJson(const std::string& name, const nlohmann::json& j, AnimationClip& out, std::string& error) {
    if (!j.is_object()) {
        error = "clip " + name + " is not an object";
        return false;
    }
    AnimationClip c;
    c.name = name;
    c.loop = j.value("loop", false);
    float longest = 0;
    for (const auto& cj : j.value("curves", nlohmann::json::array())) {
        CurveBinding b;
        b.path = cj.value("path", "");
        b.type = cj.value("type", "Transform");
        b.property = cj.value("property", "");
        if (b.property.empty()) {
            error = "clip " + name + ": curve without property";
            return false;
        }
        // Rebuilt in the object form so that missing keys or interpolation get their defaults
        // before the curve parser sees them.
        nlohmann::json curveJson = {{"keys", cj.value("keys", nlohmann::json::array())},
                                    {"interpolation", cj.value("interpolation", "linear")}};
        if (!AnimationCurve::FromJson(curveJson, b.curve, error)) {
            error = "clip " + name + ": " + error;
            return false;
        }
        longest = std::max(longest, b.curve.Duration());
        c.curves.push_back(std::move(b));
    }
    for (const auto& cj : j.value("objectCurves", nlohmann::json::array())) {
        ObjectCurveBinding b;
        b.path = cj.value("path", "");
        b.type = cj.value("type", "");
        b.property = cj.value("property", "");
        for (const auto& k : cj.value("keys", nlohmann::json::array())) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_string()) {
                error = "clip " + name + ": object keys are [time, \"name\"]";
                return false;
            }
            b.keys.emplace_back(k[0].get<float>(), k[1].get<std::string>());
        }
        // Evaluate stops at the first key later than t, so the order matters. The stable sort
        // keeps written order for equal times, where the last one written wins.
        std::stable_sort(b.keys.begin(), b.keys.end(), [](auto& a, auto& b2) { return a.first < b2.first; });
        if (!b.keys.empty()) longest = std::max(longest, b.keys.back().first);
        c.objectCurves.push_back(std::move(b));
    }
    for (const auto& ej : j.value("events", nlohmann::json::array())) {
        AnimationEvent e;
        e.time = ej.value("time", 0.0f);
        e.function = ej.value("function", "");
        if (e.function.empty()) {
            error = "clip " + name + ": event without function";
            return false;
        }
        if (ej.contains("arg")) e.arg = ej["arg"];
        longest = std::max(longest, e.time);
        c.events.push_back(std::move(e));
    }
    // Events at the same time fire in the order they were written.
    std::stable_sort(c.events.begin(), c.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // Without a given length the clip lasts to its latest key or event: keys up to 0.5 and an
    // event at 0.8 give 0.8. A given length wins even if it is shorter.
    c.length = j.value("length", longest);
    out = std::move(c);
    return true;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "controller is not an object";
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    try {
        // Kept in a named variable because items() only refers to the JSON; a temporary would be
        // gone before the loop ran.
        const nlohmann::json clips = j.value("clips", nlohmann::json::object());
        for (auto& [name, cj] : clips.items()) {
            AnimationClip clip;
            if (!AnimationClip::FromJson(name, cj, clip, error)) return nullptr;
            c->clips_[name] = std::move(clip);
        }
        for (const auto& pj : j.value("parameters", nlohmann::json::array())) {
            AnimatorParameter p;
            p.name = pj.value("name", "");
            std::string t = pj.value("type", "trigger");
            // Any other type name, like a missing one, gives a trigger.
            p.kind = t == "bool"    ? AnimatorParameter::Kind::Bool
                     : t == "float" ? AnimatorParameter::Kind::Float
                     : t == "int"   ? AnimatorParameter::Kind::Int
                                    : AnimatorParameter::Kind::Trigger;
            c->parameters_.push_back(p);
        }
        for (const auto& sj : j.value("states", nlohmann::json::array())) {
            AnimatorState s;
            s.name = sj.value("name", "");
            s.clip = sj.value("clip", "");
            s.speed = sj.value("speed", 1.0f);
            if (s.name.empty()) {
                error = "state without name";
                return nullptr;
            }
            // An empty clip name is allowed and makes a state that plays nothing.
            if (!s.clip.empty() && !c->clips_.count(s.clip)) {
                error = "state " + s.name + " names a missing clip " + s.clip;
                return nullptr;
            }
            c->states_.push_back(s);
        }
        for (const auto& tj : j.value("transitions", nlohmann::json::array())) {
            AnimatorTransition t;
            t.from = tj.value("from", "*");
            t.to = tj.value("to", "");
            t.trigger = tj.value("trigger", "");
            t.boolName = tj.value("bool", "");
            t.boolValue = tj.value("value", true);
            if (tj.contains("exitTime")) t.exitTime = tj["exitTime"].get<float>();
            // The "*" is accepted only as a source. A missing target fails too, since it reads as
            // an empty name and states cannot have one.
            if (!c->FindState(t.to) || (t.from != "*" && !c->FindState(t.from))) {
                error = "transition " + t.from + " -> " + t.to + " names a missing state";
                return nullptr;
            }
            c->transitions_.push_back(t);
        }
        // Falls back to the first state listed, or to an empty name when there are no states, in
        // which case an animator enters nothing.
        c->defaultState_ = j.value("defaultState", c->states_.empty() ? std::string() : c->states_.front().name);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return nullptr;
    }
    return c;
}

// With duplicate names the first state is found. The pointer is into the controller, so the caller
// must keep the controller alive.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (const auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationClip* AnimatorController::FindClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

// Builds once and hands the same controller to every caller, so later edits to definition have no
// effect. A bad definition gives an empty controller, which keeps the result non-null and stops
// repeated parsing.
std::shared_ptr<AnimatorController> AnimatorControllerAsset::Get() {
    if (!built_) {
        std::string error;
        built_ = AnimatorController::FromJson(definition, error);
        if (!built_) built_ = std::make_shared<AnimatorController>();
    }
    return built_;
}

}  // namespace engine
