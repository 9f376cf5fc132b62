/*
 * Turns a list of points into a triangle mesh with a width. BuildMesh drops repeated points,
 * measures the running length, samples width, colour and uv at each remaining point, then collects
 * a quad per segment and fans for turns and round ends in a Builder, whose arrays are moved into
 * the output mesh. WidthCurve keeps its keys sorted by time, which Evaluate relies on, so changes
 * to the keys go through SetKeys.
 */
#include "engine/gfx/Polyline.h"

#include <algorithm>
#include <cmath>

namespace engine {

WidthCurve::WidthCurve(std::vector<WidthKey> keys) { SetKeys(std::move(keys)); }

void WidthCurve::SetKeys(std::vector<WidthKey> keys) {
    keys_ = std::move(keys);
    // Stable, so keys with equal times keep their given order and form a step: the first ends the
    // ramp before it, the last starts the ramp after it.
    std::stable_sort(keys_.begin(), keys_.end(), [](const WidthKey& a, const WidthKey& b) { return a.time < b.time; });
}

void WidthCurve::AddKey(float time, float value) {
    keys_.push_back({time, value});
    SetKeys(std::move(keys_));
}

void WidthCurve::MoveKey(int index, WidthKey key) {
    if (index < 0 || index >= Length()) return;
    keys_[index] = key;
    // After sorting, the key may sit at another index than the one passed in.
    SetKeys(std::move(keys_));
}

float WidthCurve::Evaluate(float t) const {
    if (keys_.empty()) return 1;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    for (size_t i = 1; i < keys_.size(); ++i) {
        const WidthKey& a = keys_[i - 1];
        const WidthKey& b = keys_[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            // Keys {0, 1} and {1, 3} at t = 0.25 give 1 + 2 * 0.25 = 1.5.
            return span <= 0 ? b.value : a.value + (b.value - a.value) * (t - a.time) / span;
        }
    }
    return keys_.back().value;
}

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<Color32> c;
    std::vector<uint32_t> idx;

    uint32_t Add(Vector2 p, float z, Vector2 t, Color32 col) {
        v.push_back({p.x, p.y, z});
        uv.push_back(t);
        c.push_back(col);
        return static_cast<uint32_t>(v.size() - 1);
    }
    // Triangle fan around `centre` sweeping from angle a0 by `sweep` in steps+1 slices.
    void Fan(Vector2 centre, float z, float radius, float a0, float sweep, int steps, Vector2 uvCentre, Color32 col) {
        // Makes steps + 3 vertices; steps = 0 gives a single triangle. A negative sweep runs
        // clockwise.
        const uint32_t mid = Add(centre, z, uvCentre, col);
        uint32_t prev = 0;
        for (int k = 0; k <= steps + 1; ++k) {
            const float a = a0 + sweep * static_cast<float>(k) / static_cast<float>(steps + 1);
            const uint32_t cur = Add(centre + Vector2{std::cos(a), std::sin(a)} * radius, z, uvCentre, col);
            if (k > 0) idx.insert(idx.end(), {mid, prev, cur});
            prev = cur;
        }
    }
};

}  // namespace

void Polyline::BuildMesh(Mesh& out) const {
    std::vector<Vector3> pts;
    pts.reserve(positions.size());
    // Compared with the last point kept, in xy only, so points differing just in z merge. The
    // divisions by total and d.Magnitude() below rely on this gap.
    for (const Vector3& p : positions)
        if (pts.empty() || Vector2::Distance(Vector2(p), Vector2(pts.back())) > 1e-6f) pts.push_back(p);
    if (pts.size() < 2) {
        out.Clear();
        return;
    }
    const size_t n = pts.size();
    std::vector<float> len(n, 0);
    for (size_t i = 1; i < n; ++i) len[i] = len[i - 1] + Vector2::Distance(Vector2(pts[i]), Vector2(pts[i - 1]));
    const float total = len.back();
    std::vector<float> half(n), u(n);
    std::vector<Color32> col(n);
    std::vector<Vector2> dir(n - 1), nrm(n - 1);
    for (size_t i = 0; i < n; ++i) {
        const float t = len[i] / total;
        half[i] = 0.5f * std::max(0.0f, widthCurve.Evaluate(t) * widthMultiplier);
        u[i] = textureMode == LineTextureMode::Stretch ? t : len[i];
        col[i] = Color32::From(Color::Lerp(startColor, endColor, t));
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vector2 d = Vector2(pts[i + 1]) - Vector2(pts[i]);
        dir[i] = d / d.Magnitude();
        // The direction turned 90 degrees counterclockwise, so it points left: (1, 0) gives (0,
        // 1).
        nrm[i] = {-dir[i].y, dir[i].x};
    }

    Builder b;
    const size_t segs = n - 1;
    b.v.reserve(segs * 4 + n * 4);
    for (size_t i = 0; i < segs; ++i) {
        const Vector2 p0(pts[i]), p1(pts[i + 1]);
        // Segments share no vertices, since the normals before and after a point can differ. At a
        // turn this leaves a wedge open on the outer side, which the joins below fill.
        const uint32_t a = b.Add(p0 + nrm[i] * half[i], pts[i].z, {u[i], 0}, col[i]);
        const uint32_t c = b.Add(p0 - nrm[i] * half[i], pts[i].z, {u[i], 1}, col[i]);
        const uint32_t e = b.Add(p1 + nrm[i] * half[i + 1], pts[i + 1].z, {u[i + 1], 0}, col[i + 1]);
        const uint32_t f = b.Add(p1 - nrm[i] * half[i + 1], pts[i + 1].z, {u[i + 1], 1}, col[i + 1]);
        b.idx.insert(b.idx.end(), {a, c, e, e, c, f});
    }
    // Joins: fill the gap on the outer side of each turn.
    const int corner = std::max(0, numCornerVertices);
    for (size_t i = 1; i + 1 < n; ++i) {
        const Vector2 d0 = dir[i - 1], d1 = dir[i];
        const float cross = d0.x * d1.y - d0.y * d1.x;
        const float dot = d0.x * d1.x + d0.y * d1.y;
        if (std::fabs(cross) < 1e-6f && dot > 0) continue;  // straight on
        // Left turn: the outer side is the right (-normal); right turn: the left (+normal).
        const Vector2 o0 = cross > 0 ? nrm[i - 1] * -1.0f : nrm[i - 1];
        const Vector2 o1 = cross > 0 ? nrm[i] * -1.0f : nrm[i];
        const float a0 = std::atan2(o0.y, o0.x);
        // The loops below bring this within half a turn either way: from 170 to -170 degrees the
        // raw difference is -340, which becomes 20.
        float sweep = std::atan2(o1.y, o1.x) - a0;
        while (sweep > kPi) sweep -= 2 * kPi;
        while (sweep < -kPi) sweep += 2 * kPi;
        // numCornerVertices spans a half turn; gentler turns get their share, so the rounding
        // has the same angular step everywhere.
        const int steps = static_cast<int>(std::ceil(corner * std::fabs(sweep) / kPi));
        // Fan makes one slice more than its step count, hence steps - 1. With corner = 4 a 90
        // degree turn gives steps = 2, so two slices of 45 degrees; corner = 0 still gives one
        // triangle, the bevel.
        b.Fan(Vector2(pts[i]), pts[i].z, half[i], a0, sweep, std::max(0, steps - 1), {u[i], 0.5f}, col[i]);
    }
    // Round caps: half discs behind the start and past the end.
    if (numCapVertices > 0) {
        const Vector2 ns = nrm.front(), ne = nrm.back();
        // Counterclockwise from the left normal passes through the backward direction; the end cap
        // starts at the right normal and passes through the forward one.
        b.Fan(Vector2(pts.front()), pts.front().z, half.front(), std::atan2(ns.y, ns.x), kPi, numCapVertices,
              {u.front(), 0.5f}, col.front());
        b.Fan(Vector2(pts.back()), pts.back().z, half.back(), std::atan2(-ne.y, -ne.x), kPi, numCapVertices,
              {u.back(), 0.5f}, col.back());
    }
    out.SetVertices(std::move(b.v));
    out.SetUVs(std::move(b.uv));
    out.SetColors(std::move(b.c));
    out.SetIndices(std::move(b.idx));
}

}  // namespace engine
