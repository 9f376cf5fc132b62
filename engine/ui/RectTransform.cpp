#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/anim/AnimationProperties.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace engine {

// A root has no parent rect, so it answers with its own root size centred on the origin.
Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<RectTransform*>(parent())) return p->rect();
    return Rect(-rootSize_.x * 0.5f, -rootSize_.y * 0.5f, rootSize_.x, rootSize_.y);
}

Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    bool isRoot = dynamic_cast<RectTransform*>(parent()) == nullptr;
    Vector2 size;
    // A root that was given a size ignores its anchors and size delta. Without one, the parent
    // rect is empty and the size delta alone decides.
    if (isRoot && (rootSize_.x > 0 || rootSize_.y > 0)) {
        size = rootSize_;
    } else {
        // The anchors give a share of the parent and the size delta adds to it: anchors 0 to 1 in
        // a parent 200 wide with a delta of -20 give 180.
        size = {(anchorMax_.x - anchorMin_.x) * pr.width + sizeDelta_.x,
                (anchorMax_.y - anchorMin_.y) * pr.height + sizeDelta_.y};
    }
    // Shifted so that the pivot is the origin: width 180 with pivot 0.5 starts at x = -90.
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

// Solves the size formula of rect() for the size delta. With anchors 0 to 1 in a parent 200 wide,
// a size of 150 needs a delta of -50.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = ParentRect();
    Vector2 d = sizeDelta_;
    if (axis == 0) d.x = size - (anchorMax_.x - anchorMin_.x) * pr.width;
    else d.y = size - (anchorMax_.y - anchorMin_.y) * pr.height;
    SetSizeDelta(d);
}

void RectTransform::UpdateLayout() {
    // The position of a root is left alone; its children are still laid out.
    if (dynamic_cast<RectTransform*>(parent())) {
        Rect pr = ParentRect();
        Vector2 amin{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
        Vector2 amax{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
        Vector2 pivotPos = amin + (amax - amin) * 0.0f;
        // The pivot sits at the anchors' reference point, interpolated by the pivot
        // where the anchors are apart.
        pivotPos = {amin.x + (amax.x - amin.x) * pivot_.x, amin.y + (amax.y - amin.y) * pivot_.y};
        Vector3 lp = localPosition();
        // With a parent rect from -100 to 100, anchors 0 to 1, pivot 0.5 and anchored x 10, the
        // pivot point is 0 and the local x is 10. The depth is kept, as layout works in two
        // dimensions.
        Vector3 want{pivotPos.x + anchoredPosition_.x, pivotPos.y + anchoredPosition_.y, lp.z};
        // An unchanged position is not written again, since this runs every frame.
        if (!(want == lp)) SetLocalPosition(want);
    }
    for (Transform* c : children())
        if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->UpdateLayout();
}

// Writes the rotation back unchanged, so that a change to this class's own fields also passes
// through a Transform setter.
void RectTransform::Dirty() { SetLocalRotation(localRotation()); }

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    Matrix4x4 m = localToWorldMatrix();
    out[0] = m.MultiplyPoint({r.xMin(), r.yMin(), 0});
    out[1] = m.MultiplyPoint({r.xMin(), r.yMax(), 0});
    out[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0});
    out[3] = m.MultiplyPoint({r.xMax(), r.yMin(), 0});
}

// A rotated rect gives a larger box around its corners: a 100 by 100 square turned by 45 degrees
// gives about 141 by 141.
Rect RectTransform::WorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Tests in local space, so a rotated rect is matched by its true shape and not by its bounding
// box. Edges count as inside, so a point on an edge shared by two rects is in both.
bool RectTransform::ContainsWorldPoint(Vector2 p) const {
    Vector3 local = InverseTransformPoint({p.x, p.y, 0});
    Rect r = rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void RegisterRectTransform() {
    ComponentRegistry::Instance()
        .Register<RectTransform>("RectTransform")
        .Setter<Vector2>("anchorMin", [](RectTransform& t, Vector2 v) { t.SetAnchorMin(v); })
        .Setter<Vector2>("anchorMax", [](RectTransform& t, Vector2 v) { t.SetAnchorMax(v); })
        .Setter<Vector2>("pivot", [](RectTransform& t, Vector2 v) { t.SetPivot(v); })
        .Setter<Vector2>("sizeDelta", [](RectTransform& t, Vector2 v) { t.SetSizeDelta(v); })
        .Setter<Vector2>("size", [](RectTransform& t, Vector2 v) { t.SetSizeDelta(v); })
        .Setter<Vector2>("anchoredPosition", [](RectTransform& t, Vector2 v) { t.SetAnchoredPosition(v); })
        // Stretch to the parent: "stretch": true sets anchors 0..1 and a zero size delta.
        .Setter<bool>("stretch",
                      [](RectTransform& t, bool v) {
                          if (v) {
                              t.SetAnchors({0, 0}, {1, 1});
                              t.SetSizeDelta({0, 0});
                          }
                      })
        .Base<Transform>();
    auto ap = [](int axis) {
        return [axis](Component& c, float v) {
            auto& t = static_cast<RectTransform&>(c);
            Vector2 p = t.anchoredPosition();
            (axis == 0 ? p.x : p.y) = v;
            t.SetAnchoredPosition(p);
        };
    };
    auto sd = [](int axis) {
        return [axis](Component& c, float v) {
            auto& t = static_cast<RectTransform&>(c);
            Vector2 p = t.sizeDelta();
            (axis == 0 ? p.x : p.y) = v;
            t.SetSizeDelta(p);
        };
    };
    AnimationProperties::RegisterFloat("RectTransform", "anchoredPosition.x", ap(0));
    AnimationProperties::RegisterFloat("RectTransform", "anchoredPosition.y", ap(1));
    AnimationProperties::RegisterFloat("RectTransform", "sizeDelta.x", sd(0));
    AnimationProperties::RegisterFloat("RectTransform", "sizeDelta.y", sd(1));
}

}  // namespace engine
