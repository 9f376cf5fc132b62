#pragma once
// Screen-space canvases and what sits on them: the Graphic base of every drawn
// UI element, canvas groups (alpha, interactable, blocks raycasts) and masks.
//
// A canvas's root RectTransform spans the screen in canvas units: the canvas
// scales a reference resolution (1080 x 1920 by default) to the screen, matching
// width or height by `matchWidthOrHeight` (0 width, 1 height, between: a blend
// of the two in log space). Canvas world space is screen pixels.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;

class Canvas : public Behaviour {
public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    float scaleFactor() const { return scale_; }
    RectTransform* rectTransform() const;

    // Scales and lays out this canvas for the current screen.
    void UpdateCanvas();
    // Graphics in drawing order (hierarchy order, depth first), active ones only.
    std::vector<Graphic*> GraphicsInOrder() const;

    // Active canvases, lowest sorting order first (drawn first).
    static std::vector<Canvas*> AllCanvases();
    // Lays out every active canvas.
    static void UpdateAll();

    void OnEnable() override;
    void OnDisable() override;

private:
    float scale_ = 1;
};

// Something drawn on a canvas: a coloured rectangle source for the UI renderer.
class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Colour with the alpha of the enclosing canvas groups applied.
    Color EffectiveColor() const;
    // Hit test for a screen point (canvas world space).
    virtual bool Raycast(Vector2 screenPoint) const;
    // Preferred size for layouts; (-1, -1) when the graphic has no opinion.
    virtual Vector2 PreferredSize() const { return {-1, -1}; }
};

class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips its children (drawing and raycasts) to its own rectangle.
class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
};

namespace ui {
// Product of the alphas of the canvas groups enclosing go.
float GroupAlpha(const GameObject* go);
bool GroupInteractable(const GameObject* go);
bool GroupBlocksRaycasts(const GameObject* go);
// The intersection of the enclosing masks' world rectangles; false when none.
bool ClipRect(const GameObject* go, Rect& out);
}  // namespace ui

void RegisterCanvasComponents();

}  // namespace engine
