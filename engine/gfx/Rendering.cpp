/*
 * Connects cameras and renderers to the rest of the engine: it registers their properties by name,
 * exposes sprite colour and image to animation, and puts frame drawing on the engine's render
 * hook. InstallRendering adds one shared source that forwards to the enabled renderers, so
 * components need not register with a render system themselves. The id it returns is what
 * UninstallRendering needs to undo the installation.
 */
#include "engine/gfx/Rendering.h"

#include "engine/anim/AnimationProperties.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/gfx/Renderers.h"

namespace engine {

namespace {

// Hands the enabled renderer components to the cameras.
class ComponentSource : public DrawSource {
public:
    void CollectDrawItems(std::vector<DrawItem>& out) override {
        // The list is fetched anew for each collection, so a renderer enabled between two cameras
        // appears in the second.
        for (Renderer* r : Renderer::ActiveRenderers()) r->CollectDrawItems(out);
    }
};

ComponentSource& Source() {
    // One static object gives the same address at install and uninstall, which RemoveSource needs
    // because it compares pointers.
    static ComponentSource s;
    return s;
}

template <class C>
void RendererFields(TypeBuilder<C> b) {
    // Shared by the three renderer types. The sorting layer goes through a setter because the name
    // has to be turned into an id.
    b.Field("material", &Renderer::sharedMaterial)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .template Setter<std::string>("sortingLayerName", [](C& r, std::string n) { r.SetSortingLayerName(n); })
        .template Base<Behaviour>();
}

}  // namespace

void RegisterRenderingComponents() {
    auto& reg = ComponentRegistry::Instance();
    reg.Register<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        // A bit mask (-1: everything) or a list of layer numbers.
        .Setter<json>("cullingMask",
                      [](Camera& c, json j) {
                          if (j.is_number_integer()) {
                              // Keeps the low 32 bits, so -1 becomes a mask with every layer set.
                              c.cullingMask = static_cast<uint32_t>(j.get<int64_t>() & 0xFFFFFFFF);
                          } else if (j.is_array()) {
                              // The list replaces the mask: [0, 5] gives 1 + 32 = 33, and an empty
                              // list hides everything. Entries that are not integers from 0 to 31
                              // are skipped. Any other kind of value leaves the mask as it was.
                              c.cullingMask = 0;
                              for (const auto& l : j)
                                  if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32)
                                      c.cullingMask |= 1u << l.get<int>();
                          }
                      })
        .Field("targetTexture", &Camera::targetTexture)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("rect", &Camera::rect)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Method("Render", &Camera::Render)
        .Base<Behaviour>();

    auto sprite = reg.Register<SpriteRenderer>("SpriteRenderer");
    sprite.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
    RendererFields(sprite);

    reg.Register<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::mesh).Base<Component>();
    auto mesh = reg.Register<MeshRenderer>("MeshRenderer");
    mesh.Field("color", &MeshRenderer::color);
    RendererFields(mesh);

    auto line = reg.Register<LineRenderer>("LineRenderer");
    // The polyline's properties use setters because each change must mark the mesh dirty.
    // useWorldSpace is read at collection time and needs no rebuild. Order matters among the
    // widths: startWidth 3 set under multiplier 1 reads as 6 once the multiplier becomes 2.
    line.Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Setter<std::vector<Vector3>>("positions",
                                      [](LineRenderer& l, std::vector<Vector3> p) { l.SetPositions(std::move(p)); })
        .Setter<float>("startWidth", [](LineRenderer& l, float w) { l.SetStartWidth(w); })
        .Setter<float>("endWidth", [](LineRenderer& l, float w) { l.SetEndWidth(w); })
        .Setter<float>("widthMultiplier", [](LineRenderer& l, float m) { l.SetWidthMultiplier(m); })
        .Setter<WidthCurve>("widthCurve", [](LineRenderer& l, WidthCurve c) { l.SetWidthCurve(std::move(c)); })
        .Setter<Color>("startColor", [](LineRenderer& l, Color c) { l.SetStartColor(c); })
        .Setter<Color>("endColor", [](LineRenderer& l, Color c) { l.SetEndColor(c); })
        .Setter<int>("numCornerVertices", [](LineRenderer& l, int n) { l.SetNumCornerVertices(n); })
        .Setter<int>("numCapVertices", [](LineRenderer& l, int n) { l.SetNumCapVertices(n); })
        .Setter<LineTextureMode>("textureMode", [](LineRenderer& l, LineTextureMode m) { l.SetTextureMode(m); });
    RendererFields(line);

    // Makes a setter for one colour channel, with i from 0 to 3. The cast is unchecked, so these
    // setters must only be registered for SpriteRenderer.
    auto channel = [](int i) {
        return [i](Component& c, float v) {
            auto& s = static_cast<SpriteRenderer&>(c);
            float* ch[] = {&s.color.r, &s.color.g, &s.color.b, &s.color.a};
            *ch[i] = v;
        };
    };
    AnimationProperties::RegisterFloat("SpriteRenderer", "color.r", channel(0));
    AnimationProperties::RegisterFloat("SpriteRenderer", "color.g", channel(1));
    AnimationProperties::RegisterFloat("SpriteRenderer", "color.b", channel(2));
    AnimationProperties::RegisterFloat("SpriteRenderer", "color.a", channel(3));
    AnimationProperties::RegisterObject("SpriteRenderer", "sprite", [](Component& c, const std::string& name) {
        auto t = GfxAssets::FindTexture(name);
        // An unknown texture name clears the sprite, and the renderer then draws nothing.
        static_cast<SpriteRenderer&>(c).sprite = t ? Sprite::Create(t) : nullptr;
    });
}

int InstallRendering(Engine& engine, GraphicsDevice& device, bool present) {
    device.GetRenderSystem().AddSource(&Source());
    // The hook keeps this raw pointer, so it must be removed before the device is destroyed.
    GraphicsDevice* dev = &device;
    return engine.hooks.render.Add([dev, present] {
        // Hooks for several devices can coexist; only the one whose device is current draws.
        if (GraphicsDevice::Current() != dev) return;
        // Cameras are passed directly, not through AddCamera, so ones registered with the render
        // system are not drawn by this hook.
        std::vector<CameraView*> views;
        for (Camera* c : Camera::allCameras()) {
            c->Sync();
            views.push_back(c);
        }
        RenderSystem& rs = dev->GetRenderSystem();
        // Follows the same sequence as RenderFrame, with the extra overlay hooks placed after the
        // overlay and before EndFrame, while one-frame items still exist. Presenting comes last so
        // that it shows all of it.
        rs.ResetStats();
        rs.RenderCameras(std::move(views));
        rs.RenderOverlay();
        RenderOverlays().Run();
        rs.EndFrame();
        if (present) dev->Present();
    });
}

HookList& RenderOverlays() {
    // One list serves every device, and its hooks run in whichever installed device is drawing.
    static HookList overlays;
    return overlays;
}

// Pass the same engine and device as at installation: the id belongs to that engine's hook list,
// and the source is removed from that device only.
void UninstallRendering(Engine& engine, GraphicsDevice& device, int hookId) {
    engine.hooks.render.Remove(hookId);
    device.GetRenderSystem().RemoveSource(&Source());
}

}  // namespace engine
