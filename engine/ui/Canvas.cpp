#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationProperties.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// Weak: a canvas that goes without its OnDisable reads as gone.
std::vector<Ref<Canvas>>& Registered() {
    static std::vector<Ref<Canvas>> list;
    std::erase_if(list, [](const Ref<Canvas>& c) { return !c; });
    return list;
}

void Collect(GameObject* go, std::vector<Graphic*>& out) {
    // An inactive object hides its whole subtree, while a disabled graphic drops out alone and its
    // children are still visited. Parents come before children, so children draw over them.
    if (!go->activeSelf()) return;
    for (auto* g : go->GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (Transform* c : go->transform()->children()) Collect(c->gameObject(), out);
}

}  // namespace

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Canvas::OnEnable() { Registered().push_back(this); }
void Canvas::OnDisable() {
    std::erase_if(Registered(), [this](const Ref<Canvas>& c) { return c == this; });
}

std::vector<Canvas*> Canvas::AllCanvases() {
    std::vector<Canvas*> out;
    for (const auto& c : Registered())
        if (c && c->isActiveAndEnabled()) out.push_back(c.Get());
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::UpdateAll() {
    for (Canvas* c : AllCanvases()) c->UpdateCanvas();
}

void Canvas::UpdateCanvas() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // Clamping sizes to at least 1 keeps log2 away from zero and the scale above zero, since it
    // divides the root size below.
    float sw = static_cast<float>(std::max(1, Screen::width()));
    float sh = static_cast<float>(std::max(1, Screen::height()));
    // Only a root canvas scales to the screen; a nested one follows its parent.
    if (!dynamic_cast<RectTransform*>(rt->parent())) {
        float lw = std::log2(sw / std::max(1.0f, referenceResolution.x));
        float lh = std::log2(sh / std::max(1.0f, referenceResolution.y));
        float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // Blends in log space so that doubling one axis and halving the other cancel out at 0.5.
        // With a 1080 x 1920 reference, a 2160 x 1920 screen gives lw = 1 and lh = 0, so the scale
        // is 2^0.5, about 1.41, and the root is about 1527 x 1358 units.
        scale_ = std::pow(2.0f, lw + (lh - lw) * m);
        rt->SetRootSize({sw / scale_, sh / scale_});
        // The root sits at the screen's centre. Position and scale are set only when they differ,
        // so an unchanged screen causes no transform writes.
        Vector3 want{sw * 0.5f, sh * 0.5f, 0};
        if (!(rt->localPosition() == want)) rt->SetLocalPosition(want);
        Vector3 ws{scale_, scale_, 1};
        if (!(rt->localScale() == ws)) rt->SetLocalScale(ws);
    }
    // Runs last, since the layout depends on the root size set above. Nested canvases skip the
    // scaling but are still laid out.
    LayoutRebuilder::Rebuild(rt);
}

std::vector<Graphic*> Canvas::GraphicsInOrder() const {
    std::vector<Graphic*> out;
    Collect(gameObject(), out);
    return out;
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

Color Graphic::EffectiveColor() const {
    Color c = color;
    c.a *= ui::GroupAlpha(gameObject());
    return c;
}

bool Graphic::Raycast(Vector2 p) const {
    RectTransform* rt = rectTransform();
    if (!rt || !rt->ContainsWorldPoint(p)) return false;
    Rect clip;
    if (ui::ClipRect(gameObject(), clip) &&
        !(p.x >= clip.xMin() && p.x <= clip.xMax() && p.y >= clip.yMin() && p.y <= clip.yMax()))
        return false;
    return true;
}

namespace ui {

// Starts at go itself, so its own group counts. Alphas of 0.5 on go and 0.5 on its parent give
// 0.25. A group with ignoreParentGroups still applies its own alpha before the walk stops; a
// disabled group is passed over, that flag included.
float GroupAlpha(const GameObject* go) {
    float a = 1;
    for (const GameObject* g = go; g; g = g->parentObject()) {
        if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled()) {
            a *= cg->alpha;
            if (cg->ignoreParentGroups) break;
        }
    }
    return a;
}

bool GroupInteractable(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parentObject()) {
        if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled()) {
            // The group's own flag is tested before ignoreParentGroups, so ignoring the parents
            // doesn't cancel its own refusal.
            if (!cg->interactable) return false;
            if (cg->ignoreParentGroups) break;
        }
    }
    return true;
}

bool GroupBlocksRaycasts(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parentObject()) {
        if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled()) {
            if (!cg->blocksRaycasts) return false;
            if (cg->ignoreParentGroups) break;
        }
    }
    return true;
}

bool ClipRect(const GameObject* go, Rect& out) {
    bool any = false;
    // Starts at the parent, so a mask clips what lies below it but not a graphic on its own
    // object. `out` is left untouched when no mask is found.
    for (const GameObject* g = go->parentObject(); g; g = g->parentObject()) {
        auto* m = g->GetComponent<Mask>();
        auto* rt = dynamic_cast<RectTransform*>(g->transform());
        if (!m || !m->enabled() || !rt) continue;
        Rect r = rt->WorldRect();
        if (!any) {
            out = r;
            any = true;
        } else {
            float x0 = std::max(out.xMin(), r.xMin()), y0 = std::max(out.yMin(), r.yMin());
            float x1 = std::min(out.xMax(), r.xMax()), y1 = std::min(out.yMax(), r.yMax());
            // Spans 0..100 and 60..200 leave 60..100. Masks that don't overlap give a width or
            // height of 0, never a negative one.
            out = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
        }
    }
    return any;
}

}  // namespace ui

void RegisterCanvasComponents() {
    auto& reg = ComponentRegistry::Instance();
    reg.Register<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Base<Behaviour>();
    reg.Register<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Base<Behaviour>();
    reg.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .Base<Behaviour>();
    reg.Register<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic).Base<Behaviour>();
    AnimationProperties::RegisterFloat("CanvasGroup", "alpha",
                                       [](Component& c, float v) { static_cast<CanvasGroup&>(c).alpha = v; });
    const char* ch[] = {"color.r", "color.g", "color.b", "color.a"};
    for (int i = 0; i < 4; ++i) {
        // Registered for the base; derived graphics register the same under their names.
        AnimationProperties::RegisterFloat("Graphic", ch[i], [i](Component& c, float v) {
            Color& col = static_cast<Graphic&>(c).color;
            (i == 0 ? col.r : i == 1 ? col.g : i == 2 ? col.b : col.a) = v;
        });
    }
}

}  // namespace engine
