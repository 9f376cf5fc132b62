#pragma once
// Geometry of a polyline with a width: width curve along the length, colour gradient,
// round corners and caps, stretched or tiled texture. Points are in the xy plane.
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/Mesh.h"

namespace engine {

// Width keys over 0..1 of the line's length, linearly interpolated, held flat past the ends.
struct WidthKey {
    float time = 0, value = 1;
};

class WidthCurve {
public:
    WidthCurve() = default;
    explicit WidthCurve(std::vector<WidthKey> keys);
    static WidthCurve Constant(float value) { return WidthCurve({{0, value}, {1, value}}); }
    static WidthCurve Linear(float start, float end) { return WidthCurve({{0, start}, {1, end}}); }

    float Evaluate(float t) const;  // 1 when there are no keys
    const std::vector<WidthKey>& Keys() const { return keys_; }
    void SetKeys(std::vector<WidthKey> keys);  // sorted by time
    void AddKey(float time, float value);
    void MoveKey(int index, WidthKey key);  // replaces key `index` and re-sorts
    int Length() const { return static_cast<int>(keys_.size()); }

private:
    std::vector<WidthKey> keys_;
};

enum class LineTextureMode { Stretch, Tile };

struct Polyline {
    std::vector<Vector3> positions;
    WidthCurve widthCurve = WidthCurve::Constant(1);
    float widthMultiplier = 1;
    Color startColor = Color::White(), endColor = Color::White();
    int numCornerVertices = 0;  // vertices rounding a half-turn join, fewer for gentler turns (0 = bevel)
    int numCapVertices = 0;     // extra vertices rounding each end (0 = flat)
    LineTextureMode textureMode = LineTextureMode::Stretch;

    // Start and end width: the curve becomes linear between them with multiplier 1.
    void SetWidth(float start, float end) {
        widthCurve = WidthCurve::Linear(start, end);
        widthMultiplier = 1;
    }

    // Builds the triangles. Fewer than two distinct points give an empty mesh. uv.x runs along the
    // line (0..1 when stretched, world length when tiled), uv.y across it (0 on the left side).
    void BuildMesh(Mesh& out) const;
};

}  // namespace engine
