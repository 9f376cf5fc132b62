#pragma once
// Layout: groups that place their children in a row, a column or a grid, sizes
// that elements ask for, and a fitter that sizes an element to its content (a
// speech bubble following its text). LayoutRebuilder runs them from a root down:
// fitters and groups first for every object (children before parents for
// preferred sizes), then anchored positions become local positions.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Sizes an element asks of a layout (negative: no opinion).
class LayoutElement : public Behaviour {
public:
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    bool ignoreLayout = false;
};

class LayoutGroup : public Behaviour {
public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;

    // Places the children inside this rect.
    virtual void SetLayout() = 0;
    // Size the content asks for (padding included).
    virtual Vector2 PreferredSize() const = 0;

    // Places child c with its rect's bottom-left at (x, y) from the parent's
    // top-left corner, y growing downward, at the given size.
    void Place(RectTransform* c, float x, float yDown, float w, float h) const;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* rect() const { return dynamic_cast<RectTransform*>(transform()); }
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    void SetLayout() override;
    Vector2 PreferredSize() const override;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    void SetLayout() override;
    Vector2 PreferredSize() const override;
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 gridSpacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    Vector2 PreferredSize() const override;

private:
    int Columns(int count) const;
};

class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    // Extra room around the content (a bubble's margins).
    Padding padding;
};

class LayoutRebuilder {
public:
    // Runs fitters and groups below root, then lays out the positions.
    static void Rebuild(RectTransform* root);
    // The same, at once, from a given element (what a text change needs).
    static void ForceRebuildLayoutImmediate(RectTransform* rt) { Rebuild(rt); }
    // Preferred size of an element: layout element, group, graphics; else its size.
    static Vector2 PreferredSize(RectTransform* rt);
};

void RegisterLayoutComponents();

}  // namespace engine
