/*
 * Gathers draw items from registered sources and one-frame submissions, filters and sorts them for
 * a camera, and issues GL draws. Control runs from RenderFrame or RenderCameras through
 * RenderCamera to RenderItems and then DrawNow, while the overlay enters at RenderItems with a
 * list of its own. Sources and cameras are kept as raw pointers, so they must be removed before
 * they are destroyed. One-frame items stay in frameItems_ across cameras, which is why EndFrame
 * comes after the last of them.
 */
#include "engine/gfx/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/GL.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/gfx/SortingLayer.h"

namespace engine {

RenderSystem::RenderSystem() : defaultMaterial_(Material::Create(ShaderNames::Sprite)) {}

void RenderSystem::DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& world, std::shared_ptr<Material> material,
                            int layer, int sortingLayer, int sortingOrder) {
    DrawItem item;
    item.mesh = std::move(mesh);
    item.material = std::move(material);
    item.world = world;
    item.layer = layer;
    item.sortingLayer = sortingLayer;
    item.sortingOrder = sortingOrder;
    Submit(std::move(item));
}

// Null and repeated pointers are ignored. A source listed twice would have its items drawn twice.
void RenderSystem::AddSource(DrawSource* s) {
    if (s && std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void RenderSystem::RemoveSource(DrawSource* s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}
void RenderSystem::AddCamera(CameraView* c) {
    if (c && std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderSystem::RemoveCamera(CameraView* c) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
}

// The caller must already have set the framebuffer, viewport, scissor and blending, as RenderItems
// does. Each early return leaves before a draw is counted.
void RenderSystem::DrawNow(Mesh& mesh, Material& material, const Matrix4x4& mvp, const Matrix4x4& world, Color tint,
                           Texture* mainTexture) {
    GraphicsDevice* dev = GraphicsDevice::Current();
    if (!dev) return;
    Shader* shader = material.GetShader().get();
    if (!shader) return;
    Shader::Program* prog = shader->GetProgram(material.Keywords());
    if (!prog) return;
    // Also uploads changed mesh data and leaves bound the vertex array that glDrawElements reads
    // below.
    const int count = mesh.BindForDraw();
    if (count == 0) return;
    glUseProgram(prog->id);
    glUniformMatrix4fv(prog->Location("mw_MVP"), 1, GL_FALSE, &mvp.m[0][0]);
    glUniformMatrix4fv(prog->Location("mw_Model"), 1, GL_FALSE, &world.m[0][0]);
    glUniform4f(prog->Location("mw_Tint"), tint.r, tint.g, tint.b, tint.a);
    int unit = 0;
    for (const ShaderProperty& p : shader->Properties()) {
        const int loc = prog->Location(p.name);
        // Skipping before the unit is taken keeps texture units contiguous: if the second of three
        // textures is unused by the program, the third gets unit 1.
        if (loc < 0) continue;
        switch (p.type) {
            case ShaderPropertyType::Color: {
                const Color c = material.GetColor(p.name);
                glUniform4f(loc, c.r, c.g, c.b, c.a);
                break;
            }
            case ShaderPropertyType::Vector: {
                const Vector4 v = material.GetVector(p.name);
                glUniform4f(loc, v.x, v.y, v.z, v.w);
                break;
            }
            case ShaderPropertyType::Float: glUniform1f(loc, material.GetFloat(p.name)); break;
            case ShaderPropertyType::Texture: {
                // Keeps the material's texture alive while the raw pointer t is in use.
                std::shared_ptr<Texture> held;
                Texture* t = nullptr;
                if (mainTexture && p.name == "_MainTex") {
                    t = mainTexture;
                } else {
                    held = material.GetTexture(p.name);
                    t = held.get();
                }
                // A missing texture, or one that fails to bind, is replaced by plain white or
                // black according to the property's default, so the sampler still has an image.
                if (!t || !t->Bind(unit)) {
                    Texture2D& fallback = p.defaultValue.x > 0 ? dev->WhiteTexture() : dev->BlackTexture();
                    fallback.Bind(unit);
                }
                glUniform1i(loc, unit);
                ++unit;
                break;
            }
        }
    }
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    // Unbound so that later buffer bindings cannot alter this mesh's vertex array.
    glBindVertexArray(0);
    // Leave no image bound for sampling: one may be the next draw's target.
    for (int u = 0; u < unit; ++u) {
        glActiveTexture(GL_TEXTURE0 + u);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    ++stats_.drawCalls;
}

void RenderSystem::RenderCamera(const CameraView& cam) {
    std::vector<DrawItem> items;
    // Takes the buffer out of scratch_ for the duration, so a nested RenderCamera call would work
    // on a different vector.
    items.swap(scratch_);
    items.clear();
    for (DrawSource* s : sources_) s->CollectDrawItems(items);
    // Copied, not moved, because the next camera needs them too. Coming after the sources' items,
    // they draw later when all sort keys are equal.
    items.insert(items.end(), frameItems_.begin(), frameItems_.end());
    RenderItems(cam, items);
    // Clearing releases the shared meshes, materials and textures, so the kept buffer does not
    // prolong their lives.
    items.clear();
    scratch_.swap(items);  // keeps the capacity for the next camera
}

void RenderSystem::RenderOverlay() {
    GraphicsDevice* dev = GraphicsDevice::Current();
    if (!dev || overlaySources_.empty()) return;
    // Only overlay sources feed this list; items given to Submit do not appear in the overlay.
    std::vector<DrawItem> items;
    for (DrawSource* s : overlaySources_) s->CollectDrawItems(items);
    RenderItems(
        CameraView::ScreenOverlay({static_cast<float>(dev->ScreenWidth()), static_cast<float>(dev->ScreenHeight())}),
        items);
}

void RenderSystem::AddOverlaySource(DrawSource* s) {
    if (s && std::find(overlaySources_.begin(), overlaySources_.end(), s) == overlaySources_.end())
        overlaySources_.push_back(s);
}
void RenderSystem::RemoveOverlaySource(DrawSource* s) {
    overlaySources_.erase(std::remove(overlaySources_.begin(), overlaySources_.end(), s), overlaySources_.end());
}

void RenderSystem::RenderItems(const CameraView& cam, const std::vector<DrawItem>& items) {
    GraphicsDevice* dev = GraphicsDevice::Current();
    if (!dev) return;
    RenderTexture* target = cam.targetTexture ? cam.targetTexture.get() : dev->ScreenTarget();
    if (!target || !target->BindFramebuffer()) return;
    const Vector2 size{static_cast<float>(target->Width()), static_cast<float>(target->Height())};
    const Rect pr = cam.PixelRect(size);
    const GLint vx = static_cast<GLint>(pr.x), vy = static_cast<GLint>(pr.y);
    // The size is rounded to the nearest pixel: 99.6 becomes 100, while 0.4 becomes 0 and the
    // camera is skipped.
    const GLsizei vw = static_cast<GLsizei>(pr.width + 0.5f), vh = static_cast<GLsizei>(pr.height + 0.5f);
    if (vw <= 0 || vh <= 0) return;
    // The overlay also passes through here, so it counts as a camera in the stats.
    ++stats_.cameras;
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor. It must be set before clearing, or a
    // camera covering part of the target would wipe the rest.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    if (cam.clearFlags == CameraClearFlags::SolidColor) {
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
        glClearDepthf(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClearFlags::Depth) {
        glClearDepthf(1);
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    struct Entry {
        // Points into the caller's list, which must therefore stay unchanged until the drawing
        // loop ends.
        const DrawItem* item;
        int layerValue;
        float distance;
        size_t index;
    };
    std::vector<Entry> visible;
    visible.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        // The range test comes before the shift because shifting a 32-bit value by 32 or more is
        // undefined. Layer 5 tests mask bit 32.
        if (!it.mesh || it.layer < 0 || it.layer > 31 || !(cam.cullingMask & (1u << it.layer))) continue;
        visible.push_back(
            {&it, SortingLayer::GetLayerValueFromID(it.sortingLayer), it.world.At(2, 3) - cam.position.z, i});
    }
    // Sorting layer, then order in layer, then farther first, then submission order.
    std::sort(visible.begin(), visible.end(), [](const Entry& a, const Entry& b) {
        // The submission index settles the last tie, so the result is repeatable although
        // std::sort is not stable. With the camera at z -10, items at z 5 and 2 have distances 15
        // and 12, so the one at 5 is drawn first.
        if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
        if (a.item->sortingOrder != b.item->sortingOrder) return a.item->sortingOrder < b.item->sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.index < b.index;
    });

    // Overlap is decided by draw order alone. Culling is off because a mirrored item, such as a
    // flipped sprite, has reversed winding.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses a source factor of one so that coverage builds up: 0.5 drawn over 0.5 gives 0.75,
    // where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Matrix4x4 vp = cam.ViewProjection(size);
    bool clipped = false;
    for (const Entry& e : visible) {
        const DrawItem& it = *e.item;
        // Entered also for the first unclipped item after a clipped one, to restore the full
        // viewport scissor. Runs of unclipped items need no scissor calls.
        if (it.clipRect || clipped) {
            // The item's clip rectangle within the camera's viewport.
            GLint x0 = vx, y0 = vy, x1 = vx + vw, y1 = vy + vh;
            if (it.clipRect) {
                // Rounds outwards to whole pixels: 10.3 to 20.2 covers 10 to 21.
                x0 = std::max(x0, static_cast<GLint>(std::floor(it.clipRect->x)));
                y0 = std::max(y0, static_cast<GLint>(std::floor(it.clipRect->y)));
                x1 = std::min(x1, static_cast<GLint>(std::ceil(it.clipRect->xMax())));
                y1 = std::min(y1, static_cast<GLint>(std::ceil(it.clipRect->yMax())));
                // An empty intersection skips the item before the scissor or the flag changes, so
                // the two still agree.
                if (x1 <= x0 || y1 <= y0) continue;
            }
            glScissor(x0, y0, x1 - x0, y1 - y0);
            clipped = it.clipRect.has_value();
        }
        Material& mat = it.material ? *it.material : *defaultMaterial_;
        DrawNow(*it.mesh, mat, vp * it.world, it.world, it.tint, it.mainTexture.get());
    }
    glDisable(GL_SCISSOR_TEST);
}

// Works on its own copy of the list, so sorting leaves the registration order in cameras_ intact.
// Higher depths render later and end up on top.
void RenderSystem::RenderCameras(std::vector<CameraView*> cams) {
    cams.erase(std::remove_if(cams.begin(), cams.end(), [](CameraView* c) { return !c; }), cams.end());
    std::stable_sort(cams.begin(), cams.end(),
                     [](const CameraView* a, const CameraView* b) { return a->depth < b->depth; });
    for (CameraView* c : cams) RenderCamera(*c);
}

void RenderSystem::RenderFrame() {
    stats_ = {};
    RenderCameras(cameras_);
    RenderOverlay();
    EndFrame();
}

}  // namespace engine
