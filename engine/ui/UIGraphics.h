#pragma once
// What canvases draw: images (UIImage, "Image" in templates) (a sprite stretched over the rect, optionally
// filled partially), raw images (any texture, e.g. a render target) and texts
// (rich text through engine/text, measured so layouts can follow it).
#include <memory>
#include <string>

#include "engine/gfx/Material.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

namespace engine {

class Mesh;

class UIImage : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Sprite> sprite;      // null: a plain coloured rectangle
    std::shared_ptr<Material> material;  // null: the default sprite material
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;

    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    // Native size of the sprite in canvas units (one texture pixel each).
    void SetNativeSize();
    Vector2 PreferredSize() const override;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material;
    Rect uvRect{0, 0, 1, 1};
};

// Look of a text label beyond its colour: an outline (the "outline material").
struct TextMaterial {
    float outline = 0;  // pixels
    Color outlineColor = Color::Black();
};

class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;  // null: the system default (Latin + CJK faces)
    int fontSize = 40;
    bool bold = false;
    bool richText = true;
    bool wrap = true;  // wrap at the rect's width
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1;
    TextMaterial textMaterial;

    const std::string& GetText() const { return text; }
    void SetText(std::string t) { text = std::move(t); }
    // Size the text needs: wrapped at the rect's width when `wrap`, else one line.
    Vector2 PreferredSize() const override;
    // The font the label draws with (the default when none is set).
    std::shared_ptr<Font> EffectiveFont() const;
    void OnDestroy() override;

private:
    struct MeasureKey {
        std::string text;
        const Font* font = nullptr;
        int box = 0, size = 0;
        bool bold = false, rich = false, wrap = false;
        float lineSpacing = 1, outline = 0;
        bool operator==(const MeasureKey&) const = default;
    };
    mutable bool measured_ = false;
    mutable MeasureKey measuredKey_;
    mutable Vector2 measuredSize_;
};

class RenderSystem;
// The layer UI draw items use (world cameras should leave it out of their masks).
constexpr int kUILayer = 31;
// Lays out and draws every active canvas over the current target (the screen).
void RenderCanvases(RenderSystem& rs);
// Draws the canvases after the cameras every frame; returns the overlay hook id.
int InstallUIRendering(RenderSystem& rs);

void RegisterUIGraphics();
// Drops cached text images, textures and the held default font (before the device goes).
void ReleaseUIResources();

}  // namespace engine
