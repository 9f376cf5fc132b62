/*
 * Sizes and places UI elements in three passes: fitters resize elements from the leaves up, groups
 * then place their children from the root down, and UpdateLayout turns the anchored positions into
 * local ones. Rows and columns share one pair of helpers that index width and height by axis,
 * while the grid works out each cell from the child's index. Asking a group for its preferred size
 * recurses into its children, so nested groups answer with the size of their content. Apart from
 * the rects it writes, this code keeps no result between passes.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Reads the anchor as a cell of a 3 by 3 table and returns the share of the free space that goes
// before the content. Value 5 is column 2, row 1, so {1, 0.5}: the whole free width on the left,
// half of the free height above.
Vector2 AlignmentFactor(TextAnchor a) {
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};  // x: left..right, y: top..bottom
}

// Takes null, so a GetComponent result can be passed straight in.
bool ActiveEnabled(const Behaviour* b) { return b && b->enabled() && b->gameObject()->activeInHierarchy(); }

}  // namespace

// Keeps sibling order, which becomes the placing order. The child's own active flag is tested, not
// the hierarchy's, so the list does not change when an ancestor is switched off.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt || !rt->gameObject()->activeSelf()) continue;
        // An ignored child keeps its own anchors and position, and takes up neither room nor
        // spacing.
        if (auto* le = rt->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Puts the child's top-left corner at (x, yDown) whatever its pivot is, and overwrites its
// anchors, size and position.
void LayoutGroup::Place(RectTransform* c, float x, float yDown, float w, float h) const {
    // Children of a group are anchored to the parent's top-left corner.
    c->SetAnchors({0, 1}, {0, 1});
    // Both anchors are on one point, so the size delta is the size itself.
    c->SetSizeDelta({w, h});
    Vector2 p = c->pivot();
    // The anchored position is that of the pivot, with y growing upward. A 100 by 40 child with a
    // centre pivot, placed at x 10 and 20 down, gets {10 + 50, -(20 + 20)} = {60, -40}.
    c->SetAnchoredPosition({x + p.x * w, -(yDown + (1 - p.y) * h)});
}

namespace {

// A row (axis 0) or a column (axis 1) of children: sizes along the main axis add up
// with the spacing, the cross axis takes the largest.
Vector2 LinearPreferredSize(const LayoutGroup& g, const std::vector<RectTransform*>& kids, int axis) {
    // The axes are 0 for x and 1 for y, so 1 - axis is the other one and the same code serves rows
    // and columns.
    const int cross = 1 - axis;
    float size[2] = {0, 0};
    for (size_t i = 0; i < kids.size(); ++i) {
        Vector2 s = LayoutRebuilder::PreferredSize(kids[i]);
        const float v[2] = {s.x, s.y};
        // Spacing goes in front of each child but the first. A row of widths 40, 30 and 30 with
        // spacing 5 adds up to 40 + 35 + 35 = 110.
        size[axis] += v[axis] + (i ? g.spacing : 0);
        size[cross] = std::max(size[cross], v[cross]);
    }
    return {size[0] + g.padding.left + g.padding.right, size[1] + g.padding.top + g.padding.bottom};
}

// Works in two steps: first choose a size for each child and add them up along the main axis, then
// walk the children and place them. The total must be final before the first child is placed,
// because alignment depends on the space left over.
void LinearLayout(LayoutGroup& g, RectTransform* me, const std::vector<RectTransform*>& kids, int axis,
                  void (LayoutGroup::*place)(RectTransform*, float, float, float, float) const) {
    const int cross = 1 - axis;
    Rect r = me->rect();
    const float inner[2] = {r.width - g.padding.left - g.padding.right, r.height - g.padding.top - g.padding.bottom};
    const bool control[2] = {g.childControlWidth, g.childControlHeight};
    const bool expand[2] = {g.childForceExpandWidth, g.childForceExpandHeight};
    const float start[2] = {g.padding.left, g.padding.top};
    std::vector<std::array<float, 2>> sizes;
    float total = 0;
    for (auto* k : kids) {
        Vector2 p = LayoutRebuilder::PreferredSize(k);
        std::array<float, 2> s = {p.x, p.y};
        // On an axis the group does not control, the child keeps its present size, which may be
        // one a fitter has just set.
        const float own[2] = {k->rect().width, k->rect().height};
        for (int i = 0; i < 2; ++i)
            if (!control[i]) s[static_cast<size_t>(i)] = own[i];
        // Across the main axis, expansion fills the inner size even when the group does not
        // control that axis.
        if (expand[cross]) s[static_cast<size_t>(cross)] = inner[cross];
        sizes.push_back(s);
        total += s[static_cast<size_t>(axis)];
    }
    total += kids.empty() ? 0 : g.spacing * static_cast<float>(kids.size() - 1);
    // Along the main axis, expansion needs control as well, since it changes the children's sizes.
    if (expand[axis] && control[axis] && !kids.empty()) {
        // Free space is shared out equally. With an inner width of 200, widths 50 and 70 and
        // spacing 10, the total is 130, so each child gains 35 and they become 85 and 105.
        // Children that overflow are not shrunk, because a negative share is dropped.
        float extra = (inner[axis] - total) / static_cast<float>(kids.size());
        if (extra > 0)
            for (auto& s : sizes) s[static_cast<size_t>(axis)] += extra;
        // After expansion the content fills the inner size, so no free space is left to align.
        // When it overflows, the larger total stays.
        total = std::max(total, inner[axis]);
    }
    Vector2 fv = AlignmentFactor(g.childAlignment);
    const float f[2] = {fv.x, fv.y};
    // Overflowing content makes the free space negative, so centred children stick out equally at
    // both ends.
    float along = start[axis] + (inner[axis] - total) * f[axis];
    for (size_t i = 0; i < kids.size(); ++i) {
        float pos[2];
        pos[axis] = along;
        // Each child is aligned on its own across the main axis, unlike the main axis, where the
        // children move as one block.
        pos[cross] = start[cross] + (inner[cross] - sizes[i][static_cast<size_t>(cross)]) * f[cross];
        (g.*place)(kids[i], pos[0], pos[1], sizes[i][0], sizes[i][1]);
        along += sizes[i][static_cast<size_t>(axis)] + g.spacing;
    }
}

}  // namespace

Vector2 HorizontalLayoutGroup::PreferredSize() const { return LinearPreferredSize(*this, LayoutChildren(), 0); }
Vector2 VerticalLayoutGroup::PreferredSize() const { return LinearPreferredSize(*this, LayoutChildren(), 1); }

// rect() is null when the object has a plain Transform, and then nothing is placed.
void HorizontalLayoutGroup::SetLayout() {
    if (RectTransform* me = rect()) LinearLayout(*this, me, LayoutChildren(), 0, &LayoutGroup::Place);
}

void VerticalLayoutGroup::SetLayout() {
    if (RectTransform* me = rect()) LinearLayout(*this, me, LayoutChildren(), 1, &LayoutGroup::Place);
}

// At least 1 in each case, because the callers divide by the result.
int GridLayoutGroup::Columns(int count) const {
    RectTransform* me = rect();
    switch (constraint) {
        case Constraint::FixedColumnCount: return std::max(1, constraintCount);
        case Constraint::FixedRowCount:
            // Rounds up so the children fit in the given number of rows: 7 children in 3 rows need
            // 3 columns.
            return std::max(1, static_cast<int>(std::ceil(static_cast<float>(count) / std::max(1, constraintCount))));
        case Constraint::Flexible: {
            float w = me ? me->rect().width - padding.left - padding.right : cellSize.x;
            // The last column needs no gap after it, so one gap is added to the width before
            // dividing. A width of 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3
            // columns.
            return std::max(1, static_cast<int>(std::floor((w + gridSpacing.x) / (cellSize.x + gridSpacing.x))));
        }
    }
    return 1;
}

Vector2 GridLayoutGroup::PreferredSize() const {
    int n = static_cast<int>(LayoutChildren().size());
    // Columns that would stay empty are not asked for: 2 children in a grid of 5 columns ask for
    // the width of 2. An empty grid still asks for one cell of width, but for no rows.
    int cols = std::min(std::max(1, n), Columns(n));
    // Integer division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    return {padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * gridSpacing.x,
            padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * gridSpacing.y};
}

void GridLayoutGroup::SetLayout() {
    auto kids = LayoutChildren();
    int n = static_cast<int>(kids.size());
    int cols = Columns(n);
    for (int i = 0; i < n; ++i) {
        // Fills row by row: with 3 columns, child 4 goes to column 1 of row 1.
        int cx = i % cols, cy = i / cols;
        Place(kids[static_cast<size_t>(i)], padding.left + cx * (cellSize.x + gridSpacing.x),
              padding.top + cy * (cellSize.y + gridSpacing.y), cellSize.x, cellSize.y);
    }
}

// Gathers opinions in a fixed order, each step building on the one before: group, graphics, fitter
// padding, then the layout element. A negative value means nobody has answered for that axis yet.
Vector2 LayoutRebuilder::PreferredSize(RectTransform* rt) {
    Vector2 s{-1, -1};
    if (auto* g = rt->GetComponent<LayoutGroup>(); ActiveEnabled(g)) s = g->PreferredSize();
    // A group and graphics on the same object compete per axis, and the largest wins. A graphic
    // that returns -1 leaves the value as it was.
    for (auto* gr : rt->GetComponents<Graphic>()) {
        if (!ActiveEnabled(gr)) continue;
        Vector2 p = gr->PreferredSize();
        s.x = std::max(s.x, p.x);
        s.y = std::max(s.y, p.y);
    }
    if (auto* f = rt->GetComponent<ContentSizeFitter>(); ActiveEnabled(f)) {
        // Padding is added just where there is content to surround; otherwise it would turn "no
        // opinion" into a small real size.
        if (s.x >= 0) s.x += f->padding.left + f->padding.right;
        if (s.y >= 0) s.y += f->padding.top + f->padding.bottom;
    }
    if (auto* le = rt->GetComponent<LayoutElement>(); ActiveEnabled(le)) {
        // An explicit preferred size replaces what the content asked for, the fitter's padding
        // included. The minimum comes after it, so it can raise that size too: preferred 80 with
        // minimum 100 gives 100.
        if (le->preferredWidth >= 0) s.x = le->preferredWidth;
        if (le->preferredHeight >= 0) s.y = le->preferredHeight;
        if (le->minWidth >= 0) s.x = std::max(s.x, le->minWidth);
        if (le->minHeight >= 0) s.y = std::max(s.y, le->minHeight);
    }
    Rect r = rt->rect();
    // An axis without an answer reports the size the element has now.
    if (s.x < 0) s.x = r.width;
    if (s.y < 0) s.y = r.height;
    return s;
}

namespace {

// Sets the sizes of fitted elements and places nothing. An inactive object ends the descent, so
// its whole subtree is left as it was.
void FitAndGroup(RectTransform* rt) {
    if (!rt->gameObject()->activeSelf()) return;
    // Children first: a parent's preferred size depends on theirs.
    for (Transform* c : rt->children())
        if (auto* k = dynamic_cast<RectTransform*>(c)) FitAndGroup(k);
    if (auto* f = rt->GetComponent<ContentSizeFitter>(); ActiveEnabled(f)) {
        Vector2 p = LayoutRebuilder::PreferredSize(rt);
        // Each axis is set separately, so a fitter can follow the text's height while the width
        // stays as laid out.
        if (f->horizontalFit != ContentSizeFitter::FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(0, p.x);
        if (f->verticalFit != ContentSizeFitter::FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(1, p.y);
    }
}

// A group runs before its children are visited, because it may resize them, and a nested group
// reads its own rect when it places its children.
void ApplyGroups(RectTransform* rt) {
    if (!rt->gameObject()->activeSelf()) return;
    if (auto* g = rt->GetComponent<LayoutGroup>(); ActiveEnabled(g)) g->SetLayout();
    for (Transform* c : rt->children())
        if (auto* k = dynamic_cast<RectTransform*>(c)) ApplyGroups(k);
}

}  // namespace

// The order matters: groups read the sizes that fitters set, and UpdateLayout reads the anchored
// positions that groups set.
void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root) return;
    FitAndGroup(root);
    ApplyGroups(root);
    root->UpdateLayout();
}

bool ReadField(Padding& out, const json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 4) {
        // The order is left, right, top, bottom, as in the struct, so [8, 8, 4, 2] means 4 above
        // and 2 below.
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
        return true;
    }
    if (j.is_number()) {
        float v = j.get<float>();
        out = {v, v, v, v};
        return true;
    }
    if (j.is_object()) {
        // Sides missing from the object become 0 rather than keeping their old value. On the error
        // path below, the output stays untouched.
        out.left = j.value("left", 0.0f);
        out.right = j.value("right", 0.0f);
        out.top = j.value("top", 0.0f);
        out.bottom = j.value("bottom", 0.0f);
        return true;
    }
    ctx.Error("padding is a number, [left, right, top, bottom] or an object");
    return false;
}

void RegisterLayoutComponents() {
    auto& reg = ComponentRegistry::Instance();
    reg.Register<LayoutElement>("LayoutElement")
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Base<Behaviour>();
    // The fields shared by the groups are registered once here; the row, column and grid types
    // reach them through Base.
    reg.Register<LayoutGroup>("LayoutGroup")
        .Field("padding", &LayoutGroup::padding)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("childControlWidth", &LayoutGroup::childControlWidth)
        .Field("childControlHeight", &LayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight)
        .Base<Behaviour>();
    reg.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<LayoutGroup>();
    reg.Register<VerticalLayoutGroup>("VerticalLayoutGroup").Base<LayoutGroup>();
    reg.Register<GridLayoutGroup>("GridLayoutGroup")
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("gridSpacing", &GridLayoutGroup::gridSpacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Base<LayoutGroup>();
    reg.Register<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit)
        .Field("padding", &ContentSizeFitter::padding)
        .Base<Behaviour>();
}

}  // namespace engine
