#pragma once
// A value over time: keyframes joined linearly, held (constant) or smoothly
// (cubic Hermite with the keys' tangents).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    enum class Interpolation { Linear, Constant, Smooth };

    AnimationCurve() = default;
    AnimationCurve(std::vector<Keyframe> keys, Interpolation mode = Interpolation::Linear);
    static AnimationCurve Line(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float value);

    float Evaluate(float t) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    void AddKey(Keyframe k);
    float Duration() const { return keys_.empty() ? 0 : keys_.back().time; }
    Interpolation mode() const { return mode_; }

    // [[t, v], [t, v, inTangent, outTangent], ...] or
    // {"keys": [...], "interpolation": "linear" | "constant" | "smooth"}.
    static bool FromJson(const nlohmann::json& j, AnimationCurve& out, std::string& error);

private:
    std::vector<Keyframe> keys_;
    Interpolation mode_ = Interpolation::Linear;
};

}  // namespace engine
