/*
 * Evaluates a value over time from a list of keys, held, linear or smooth between neighbours.
 * Evaluation searches the list by bisection, so the constructor and key insertion both keep it
 * ordered by time. JSON input goes through the same constructor and may therefore list its keys in
 * any order.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Interpolation mode) : keys_(std::move(keys)), mode_(mode) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Line(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}});
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0, value}}); }

// Goes in after keys of the same time, matching the stable sort in the constructor.
void AnimationCurve::AddKey(Keyframe k) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time, [](float t, const Keyframe& e) { return t < e.time; });
    keys_.insert(it, k);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The two early returns leave t strictly inside the range, so a key exists on both sides. Two
    // inner keys at one time make a step: with (0,0), (1,5), (1,9), (2,9), t = 1 gives 9, while
    // just below 1 the value nears 5.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& e) { return x < e.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float u = (t - a.time) / span;
    switch (mode_) {
        case Interpolation::Constant: return a.value;
        case Interpolation::Linear: return a.value + (b.value - a.value) * u;
        case Interpolation::Smooth: {
            float u2 = u * u, u3 = u2 * u;
            float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
            // Cubic Hermite blend. Tangents are slopes per unit of time, hence the factor span.
            // With zero tangents, keys (0,0) and (2,10) give 1.5625 at t = 0.5, where linear gives
            // 2.5.
            return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
        }
    }
    return a.value;
}

bool AnimationCurve::FromJson(const nlohmann::json& j, AnimationCurve& out, std::string& error) {
    // A bare array is taken as the key list itself and stays linear.
    const nlohmann::json* keys = &j;
    Interpolation mode = Interpolation::Linear;
    if (j.is_object()) {
        if (!j.contains("keys")) {
            error = "curve without keys";
            return false;
        }
        keys = &j["keys"];
        std::string m = j.value("interpolation", "linear");
        if (m == "constant") mode = Interpolation::Constant;
        else if (m == "smooth") mode = Interpolation::Smooth;
        else if (m != "linear") {
            error = "unknown interpolation " + m;
            return false;
        }
    }
    if (!keys->is_array()) {
        error = "curve keys must be an array";
        return false;
    }
    std::vector<Keyframe> list;
    for (const auto& k : *keys) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4) || !k[0].is_number() || !k[1].is_number()) {
            error = "a key must be [time, value] or [time, value, in, out]";
            return false;
        }
        Keyframe f{k[0].get<float>(), k[1].get<float>()};
        if (k.size() == 4) {
            f.inTangent = k[2].get<float>();
            f.outTangent = k[3].get<float>();
        }
        list.push_back(f);
    }
    // Assigned only after each key has parsed, so a rejected curve leaves out as it was.
    out = AnimationCurve(std::move(list), mode);
    return true;
}

}  // namespace engine
