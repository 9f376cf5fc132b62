/*
 * Draws each canvas's graphics as textured meshes through a single orthographic camera laid over
 * the screen. RenderCanvases updates the canvases, has CollectUIDrawItems turn visible graphics
 * into draw items under one running sort order, then submits them. Labels are rasterised to an
 * image first and drawn as a quad, and StyleOf feeds both that step and the measuring, so the two
 * agree on font, size and wrapping. A single painter holds the text renderer, the texture of each
 * label and a white texture; they fill on demand and ReleaseUIResources empties them.
 */
#include "engine/ui/UIGraphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "engine/anim/AnimationProperties.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Rendering.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/text/TextRenderer.h"

namespace engine {

// Writes the size delta only; the anchors stay as they are.
void UIImage::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = rectTransform()) rt->SetSizeDelta({sprite->rect().width, sprite->rect().height});
}

// Without a sprite both axes are -1, which cannot be confused with a real size of zero.
Vector2 UIImage::PreferredSize() const {
    if (!sprite) return {-1, -1};
    return {sprite->rect().width, sprite->rect().height};
}

namespace {

// Callers pass a box width of 0 when the label does not wrap.
TextStyle StyleOf(const Text& t, int boxWidth, int boxHeight) {
    TextStyle s;
    s.font = t.EffectiveFont();
    s.size = t.fontSize;
    // The label's colour goes into the image, so a colour tag's run replaces it rather
    // than being multiplied by it; the label's alpha (and its groups') is the tint's.
    s.color = Color32::From({t.color.r, t.color.g, t.color.b, 1});
    s.bold = t.bold;
    s.boxWidth = boxWidth;
    s.boxHeight = boxHeight;
    s.wrap = t.wrap;
    s.richText = t.richText;
    s.lineSpacing = t.lineSpacing;
    // Outlines are whole pixels here: 0.4 becomes 0 and 1.5 becomes 2.
    s.outline = static_cast<int>(std::lround(t.textMaterial.outline));
    s.outlineColor = Color32::From(t.textMaterial.outlineColor);
    // The anchor's number is read as row * 3 + column, so the enum's order matters: 4 gives column
    // 1 (center) and row 1 (middle), 6 gives left and bottom.
    int a = static_cast<int>(t.alignment);
    s.horizontal = a % 3 == 0 ? HorizontalAlign::Left : a % 3 == 1 ? HorizontalAlign::Center : HorizontalAlign::Right;
    s.vertical = a / 3 == 0 ? VerticalAlign::Top : a / 3 == 1 ? VerticalAlign::Middle : VerticalAlign::Bottom;
    return s;
}

}  // namespace

namespace {
// Held here: the system font is shared only while someone holds it, and loading
// its faces reads several megabytes.
std::shared_ptr<Font>& HeldDefaultFont() {
    static std::shared_ptr<Font> f;
    return f;
}
}  // namespace

// The label's own font wins. The default is loaded on first need and then kept, so labels without
// a font share one instance until ReleaseUIResources drops it.
std::shared_ptr<Font> Text::EffectiveFont() const {
    if (font) return font;
    auto& held = HeldDefaultFont();
    if (!held) held = Font::SystemDefault();
    return held;
}

Vector2 Text::PreferredSize() const {
    // Stays 0 without wrapping or without a rect. The width is rounded down, 199.7 to 199, so
    // lines are not measured against a part of a pixel.
    int box = 0;
    if (wrap)
        if (auto* rt = rectTransform()) box = static_cast<int>(std::floor(rt->rect().width));
    // Layouts ask every frame: an unchanged label answers from its last measure.
    auto f = EffectiveFont();
    // Holds what the cached size depends on; a new style setting that changes the size must join
    // it, or the label keeps reporting its old size. Colour and alignment are left out, so
    // changing them does not measure again. The font is compared by address.
    MeasureKey key{text, f.get(), box, fontSize, bold, richText, wrap, lineSpacing, textMaterial.outline};
    if (measured_ && key == measuredKey_) return measuredSize_;
    TextStyle s = StyleOf(*this, box, 0);
    // A wrapping label whose rect has no width yet is measured unwrapped, as there is no width to
    // break lines at.
    TextSize m = wrap && box > 0 ? TextRenderer::Measure(text, s) : TextRenderer::PreferredSize(text, s);
    measured_ = true;
    measuredKey_ = std::move(key);
    measuredSize_ = {static_cast<float>(m.width), static_cast<float>(m.height)};
    return measuredSize_;
}

// ---- drawing ----

namespace ui {

// The image has two jobs: a different pointer shows that the label changed, and its pixels can
// rebuild the texture later.
struct TextCacheEntry {
    std::shared_ptr<const TextImage> image;
    std::shared_ptr<Texture2D> texture;
};

// Text images start at the top row; pictures at the bottom.
engine::Bitmap Picture(const TextImage& img) {
    // Copies row by row in reverse: with a height of 10, source row 0 lands in row 9. Widening y
    // to size_t first keeps the byte offset from being computed in int.
    engine::Bitmap pic(img.width, img.height, TextureFormat::RGBA32);
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* src = img.pixels.data() + static_cast<size_t>(y) * img.width * 4;
        std::copy(src, src + img.width * 4, pic.Row(img.height - 1 - y));
    }
    return pic;
}

// State shared by the drawing of every canvas. It is reached through Painter(), so the text cache
// and the white texture exist once.
class UIPainter {
public:
    TextRenderer text{16u << 20};
    // By instance id: an address can be reused by the next label once one is freed.
    std::unordered_map<uint64_t, TextCacheEntry> textCache;
    std::shared_ptr<Texture2D> white;

    // Stands in where a graphic has no picture, so that the tint alone gives the colour.
    std::shared_ptr<Texture2D> White() {
        if (!white) white = Texture2D::Solid({255, 255, 255, 255});
        return white;
    }

    // Asks the renderer on each call but builds a new texture only when it hands back another
    // image object than last time. The height is always passed, the width only for wrapping
    // labels. Returns null when there is no image or it has no pixels.
    std::shared_ptr<Texture2D> TextTexture(const Text& t, int w, int h) {
        TextStyle s = StyleOf(t, t.wrap ? w : 0, h);
        auto img = text.Render(t.text, s);
        TextCacheEntry& e = textCache[t.GetInstanceID()];
        if (e.image != img) {
            e.image = img;
            e.texture.reset();
            if (img && img->width > 0 && img->height > 0) {
                e.texture = std::make_shared<Texture2D>(Picture(*img));
                // The text image stays in the entry: the texture needs no CPU copy of its own.
                std::weak_ptr<const TextImage> source = img;
                // The callback holds the image weakly, so it does not keep old pixels alive after
                // the entry has moved on to another image or was erased; it then returns false.
                e.texture->ReleasePixelsAfterUpload([source](engine::Bitmap& out) {
                    auto held = source.lock();
                    if (!held) return false;
                    out = Picture(*held);
                    return true;
                });
            }
        }
        return e.texture;
    }
};

UIPainter& Painter() {
    static UIPainter p;
    return p;
}

}  // namespace ui

namespace {

// A quad from the rect's local corners, uvs given; in canvas world space (screen pixels).
std::shared_ptr<Mesh> QuadMesh(const RectTransform& rt, Rect local, Rect uv) {
    // The corners are transformed here, so the mesh is already in world space and the draw item
    // gets no matrix.
    Matrix4x4 m = rt.localToWorldMatrix();
    std::vector<Vector3> v = {
        m.MultiplyPoint({local.xMin(), local.yMin(), 0}), m.MultiplyPoint({local.xMax(), local.yMin(), 0}),
        m.MultiplyPoint({local.xMax(), local.yMax(), 0}), m.MultiplyPoint({local.xMin(), local.yMax(), 0})};
    // Depth from the transforms is dropped, which keeps each corner in the plane that the camera
    // in RenderCanvases faces from z = -10.
    for (auto& p : v) p.z = 0;
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(v));
    // Same corner order as the vertices: bottom-left, bottom-right, top-right, top-left. The
    // indices below cut the quad along the diagonal from 0 to 2.
    mesh->SetUVs({{uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()}, {uv.xMax(), uv.yMax()}, {uv.xMin(), uv.yMax()}});
    mesh->SetColors(std::vector<Color32>(4, Color32{255, 255, 255, 255}));
    mesh->SetIndices({0, 1, 2, 0, 2, 3});
    return mesh;
}

// A radial fill: a fan from the centre sweeping clockwise from the top.
std::shared_ptr<Mesh> RadialMesh(const RectTransform& rt, Rect local, Rect uv, float amount) {
    Matrix4x4 m = rt.localToWorldMatrix();
    // A full turn has 64 segments and a part has its share: 0.25 gives 16. The minimum of one
    // keeps the division by steps below valid.
    const int steps = std::max(1, static_cast<int>(std::ceil(64 * amount)));
    std::vector<Vector3> v;
    std::vector<Vector2> uvs;
    auto at = [&](float fx, float fy) {
        Vector3 p = m.MultiplyPoint({local.x + fx * local.width, local.y + fy * local.height, 0});
        p.z = 0;
        v.push_back(p);
        uvs.push_back({uv.x + fx * uv.width, uv.y + fy * uv.height});
    };
    at(0.5f, 0.5f);
    for (int i = 0; i <= steps; ++i) {
        // Starts at the top and decreases, which is clockwise: with an amount of 0.25 the last
        // point is at angle 0, the middle of the right edge.
        float a = std::numbers::pi_v<float> / 2 - 2 * std::numbers::pi_v<float> * amount * static_cast<float>(i) / steps;
        // Project the direction onto the rect's border.
        float cx = std::cos(a), cy = std::sin(a);
        // Scales the longer component to 0.5. At 45 degrees both are about 0.707, k is about 0.707
        // and the point is the corner (1, 1). Sine and cosine are never both zero, so the division
        // holds.
        float k = 0.5f / std::max(std::fabs(cx), std::fabs(cy));
        at(0.5f + cx * k, 0.5f + cy * k);
    }
    std::vector<uint32_t> idx;
    // Vertex 0 is the centre and the steps + 1 border points follow, so i + 1 ends exactly at the
    // last vertex.
    for (int i = 1; i <= steps; ++i)
        idx.insert(idx.end(), {0u, static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1)});
    auto mesh = std::make_shared<Mesh>();
    // Taken before the move below empties v; the colours need the same count.
    size_t n = v.size();
    mesh->SetVertices(std::move(v));
    mesh->SetUVs(std::move(uvs));
    mesh->SetColors(std::vector<Color32>(n, Color32{255, 255, 255, 255}));
    mesh->SetIndices(std::move(idx));
    return mesh;
}

// Turns the sprite's pixel rect into texture fractions: x = 128 and width 64 in a 256 pixel wide
// texture give 0.5 and 0.25. A missing or empty texture yields the whole range instead of a
// division by zero.
Rect SpriteUV(const Sprite& s) {
    const auto& t = s.texture();
    if (!t || t->Width() == 0 || t->Height() == 0) return {0, 0, 1, 1};
    Rect r = s.rect();
    float w = static_cast<float>(t->Width()), h = static_cast<float>(t->Height());
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

}  // namespace

// The order counter belongs to the caller and runs on from canvas to canvas. Graphics skipped
// after taking a number leave gaps, which do not matter because only the relative order counts.
void CollectUIDrawItems(Canvas& canvas, int layer, int& order, std::vector<DrawItem>& out) {
    auto& painter = ui::Painter();
    for (Graphic* g : canvas.GraphicsInOrder()) {
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        Color c = g->EffectiveColor();
        if (c.a <= 0) continue;
        // A mask set to hide its own graphic adds no draw item for it.
        if (auto* m = g->GetComponent<Mask>(); m && m->enabled() && !m->showMaskGraphic) continue;
        Rect local = rt->rect();
        // Also guards the aspect division further down, which needs a height above zero.
        if (local.width <= 0 || local.height <= 0) continue;
        DrawItem item;
        item.layer = layer;
        item.sortingOrder = order++;
        item.tint = c;
        Rect clip;
        if (ui::ClipRect(g->gameObject(), clip)) item.clipRect = clip;

        if (auto* img = dynamic_cast<UIImage*>(g)) {
            Rect uv{0, 0, 1, 1};
            item.mainTexture = painter.White();
            if (img->sprite && img->sprite->texture()) {
                item.mainTexture = img->sprite->texture();
                uv = SpriteUV(*img->sprite);
                // Shrinks the rect to the sprite's aspect and shares out the spare room by the
                // pivot. A 200x100 sprite in a 300x100 rect has aspect 2 against 3, so w becomes
                // 200 and, with pivot 0.5, x moves by 50.
                if (img->preserveAspect && img->sprite->rect().height > 0) {
                    float aspect = img->sprite->rect().width / img->sprite->rect().height;
                    float w = local.width, h = local.height;
                    if (w / h > aspect) w = h * aspect;
                    else h = w / aspect;
                    local = {local.x + (local.width - w) * rt->pivot().x, local.y + (local.height - h) * rt->pivot().y,
                             w, h};
                }
            }
            item.material = img->material;
            float amount = std::clamp(img->fillAmount, 0.0f, 1.0f);
            // An empty fill draws nothing and a full one takes the plain quad below, so the fill
            // code sees amounts strictly between 0 and 1.
            if (img->type == UIImage::Type::Filled && amount <= 0) continue;
            if (img->type == UIImage::Type::Filled && amount < 1) {
                if (img->fillMethod == UIImage::FillMethod::Radial360) {
                    item.mesh = RadialMesh(*rt, local, uv, amount);
                } else if (img->fillMethod == UIImage::FillMethod::Horizontal) {
                    // Rect and uv shrink together, so the picture is cut off rather than squeezed.
                    // The left edge stays put; the vertical case below keeps the bottom edge.
                    local.width *= amount;
                    uv.width *= amount;
                    item.mesh = QuadMesh(*rt, local, uv);
                } else {
                    local.height *= amount;
                    uv.height *= amount;
                    item.mesh = QuadMesh(*rt, local, uv);
                }
            } else {
                item.mesh = QuadMesh(*rt, local, uv);
            }
        } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
            item.mainTexture = raw->texture ? raw->texture : std::shared_ptr<Texture>(painter.White());
            item.material = raw->material;
            item.mesh = QuadMesh(*rt, local, raw->uvRect);
        } else if (auto* text = dynamic_cast<Text*>(g)) {
            if (text->text.empty()) continue;
            int w = static_cast<int>(std::lround(local.width)), h = static_cast<int>(std::lround(local.height));
            auto tex = painter.TextTexture(*text, w, h);
            if (!tex) continue;
            // The image is the box size (or the text's own size when it overflows).
            float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
            // Share of the free space left of and below the text: anchor 0 gives (0, 1), top-left,
            // and anchor 4 gives (0.5, 0.5). Text larger than the box makes the free space
            // negative, so a centred text of 140 in a box of 100 starts 20 before the edge.
            Vector2 f{static_cast<float>(static_cast<int>(text->alignment) % 3) * 0.5f,
                      1.0f - static_cast<float>(static_cast<int>(text->alignment) / 3) * 0.5f};
            Rect r{local.x + (local.width - tw) * f.x, local.y + (local.height - th) * f.y, tw, th};
            item.mainTexture = tex;
            // The label's colour is already in the image, so just the alpha is applied here;
            // tinting with c would multiply the colour twice.
            item.tint = {1, 1, 1, c.a};
            item.mesh = QuadMesh(*rt, r, {0, 0, 1, 1});
        } else {
            continue;  // a bare Graphic only receives raycasts
        }
        out.push_back(std::move(item));
    }
}

// Labels and canvases stay usable afterwards: the next draw or measure loads the font and rebuilds
// the textures again.
void ReleaseUIResources() {
    HeldDefaultFont().reset();
    ui::Painter().textCache.clear();
    ui::Painter().text.ClearCache();
    ui::Painter().white.reset();
}

// Nothing else removes a single label's entry, so without this its texture would stay until
// ReleaseUIResources.
void Text::OnDestroy() { ui::Painter().textCache.erase(GetInstanceID()); }

// The update must come first, since the rects read while collecting depend on it. Without items
// the camera pass is skipped.
void RenderCanvases(RenderSystem& rs) {
    Canvas::UpdateAll();
    std::vector<DrawItem> items;
    int order = 0;
    for (Canvas* c : Canvas::AllCanvases()) CollectUIDrawItems(*c, kUILayer, order, items);
    if (items.empty()) return;
    for (auto& it : items) rs.Submit(std::move(it));
    Vector2 screen = CameraView::ScreenSize();
    CameraView view;
    // One world unit is one pixel with the origin at the bottom-left: a 1920x1080 screen gives a
    // half height of 540 and a centre of (960, 540). Clearing nothing keeps what the cameras drew
    // before.
    view.orthographicSize = screen.y * 0.5f;
    view.position = {screen.x * 0.5f, screen.y * 0.5f, -10};
    view.clearFlags = CameraClearFlags::Nothing;
    view.cullingMask = 1u << kUILayer;
    view.depth = 1000;
    rs.RenderCamera(view);
}

// The hook keeps a plain pointer, so rs must outlive it.
int InstallUIRendering(RenderSystem& rs) {
    RenderSystem* r = &rs;
    return RenderOverlays().Add([r] { RenderCanvases(*r); });
}

// A missing outline resets the width to 0, while a missing colour leaves the one already in out.
bool ReadField(TextMaterial& out, const json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("a text material is {\"outline\": px, \"outlineColor\": colour}");
        return false;
    }
    out.outline = j.value("outline", 0.0f);
    if (j.contains("outlineColor")) return ReadField(out.outlineColor, j["outlineColor"], ctx);
    return true;
}

// The strings are the names the registry knows and can differ from the C++ names, as with UIImage
// and "Image".
void RegisterUIGraphics() {
    auto& reg = ComponentRegistry::Instance();
    reg.Register<UIImage>("Image")
        .Field("sprite", &UIImage::sprite)
        .Field("material", &UIImage::material)
        .Field("type", &UIImage::type)
        .Field("fillMethod", &UIImage::fillMethod)
        .Field("fillAmount", &UIImage::fillAmount)
        .Field("preserveAspect", &UIImage::preserveAspect)
        .Base<Graphic>();
    reg.Register<RawImage>("RawImage")
        .Field("texture", &RawImage::texture)
        .Field("material", &RawImage::material)
        .Field("uvRect", &RawImage::uvRect)
        .Base<Graphic>();
    reg.Register<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("bold", &Text::bold)
        .Field("richText", &Text::richText)
        .Field("wrap", &Text::wrap)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("textMaterial", &Text::textMaterial)
        .MethodFn<std::string>("SetText", [](Text& t, std::string s) { t.SetText(std::move(s)); })
        .Base<Graphic>();
    // Each channel gets its own setter. The index is captured by value because the setters outlive
    // the loop; the cast to Graphic holds as the three types derive from it.
    const char* ch[] = {"color.r", "color.g", "color.b", "color.a"};
    for (const char* type : {"Image", "RawImage", "Text"})
        for (int i = 0; i < 4; ++i)
            AnimationProperties::RegisterFloat(type, ch[i], [i](Component& c, float v) {
                Color& col = static_cast<Graphic&>(c).color;
                (i == 0 ? col.r : i == 1 ? col.g : i == 2 ? col.b : col.a) = v;
            });
    AnimationProperties::RegisterFloat("Image", "fillAmount",
                                       [](Component& c, float v) { static_cast<UIImage&>(c).fillAmount = v; });
    // Key values are texture names. An unknown name leaves the current sprite in place.
    AnimationProperties::RegisterObject("Image", "sprite", [](Component& c, const std::string& name) {
        if (auto tex = GfxAssets::FindTexture(name)) static_cast<UIImage&>(c).sprite = Sprite::Create(tex);
    });
}

}  // namespace engine
