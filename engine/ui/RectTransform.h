#pragma once
// A transform laid out in its parent's rectangle: anchors (fractions of the
// parent rect), a pivot (fraction of its own rect), a size delta and an anchored
// position. UpdateLayout() derives the local position from them; the canvas calls
// it every frame from the root down.
#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchorMin(Vector2 v) {
        anchorMin_ = v;
        Dirty();
    }
    void SetAnchorMax(Vector2 v) {
        anchorMax_ = v;
        Dirty();
    }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
        Dirty();
    }
    void SetPivot(Vector2 v) {
        pivot_ = v;
        Dirty();
    }
    void SetSizeDelta(Vector2 v) {
        sizeDelta_ = v;
        Dirty();
    }
    void SetAnchoredPosition(Vector2 v) {
        anchoredPosition_ = v;
        Dirty();
    }
    // Size along an axis with the anchors kept (0 = x, 1 = y).
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in local space (pivot at the origin).
    Rect rect() const;
    // The parent's rectangle in the parent's local space (the root size when this is a root).
    Rect ParentRect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // Axis-aligned world rectangle of the corners.
    Rect WorldRect() const;
    // World point inside the rectangle?
    bool ContainsWorldPoint(Vector2 p) const;

    // Recomputes the local position (and of every RectTransform child below).
    void UpdateLayout();
    // For a root: the size its rect has (the canvas sets it).
    void SetRootSize(Vector2 s) {
        rootSize_ = s;
        Dirty();
    }

private:
    void Dirty();
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchoredPosition_{0, 0};
    Vector2 rootSize_{0, 0};
};

void RegisterRectTransform();

}  // namespace engine
