#pragma once
// Draw items (mesh + material + world matrix + layer + sorting) and the renderer that draws them
// for each camera. No scene objects here: components feed items through DrawSource or Submit.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/CameraView.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"

namespace engine {

struct DrawItem {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;  // null: the default sprite material
    Matrix4x4 world;
    int layer = 0;         // 0..31, tested against the camera's culling mask
    int sortingLayer = 0;  // SortingLayer id
    int sortingOrder = 0;
    Color tint = Color::White();           // multiplies the vertex colours
    std::shared_ptr<Texture> mainTexture;  // overrides the material's "_MainTex" when set
    // Pixels of the target (bottom-left origin) outside this rectangle are left alone (UI masks).
    std::optional<Rect> clipRect;
};

// Something that has draw items every time a camera renders (renderer components).
class DrawSource {
public:
    virtual ~DrawSource() = default;
    virtual void CollectDrawItems(std::vector<DrawItem>& out) = 0;
};

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
};

class RenderSystem {
public:
    RenderSystem();

    // Draw once: drawn by every camera rendering until EndFrame().
    void Submit(DrawItem item) { frameItems_.push_back(std::move(item)); }
    void DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& world, std::shared_ptr<Material> material, int layer = 0,
                  int sortingLayer = 0, int sortingOrder = 0);

    void AddSource(DrawSource* s);
    void RemoveSource(DrawSource* s);
    void AddCamera(CameraView* c);
    void RemoveCamera(CameraView* c);
    const std::vector<CameraView*>& Cameras() const { return cameras_; }

    // Renders one camera now over the current items (a camera rendered on demand).
    void RenderCamera(const CameraView& camera);
    // Renders only these items through the camera (its clear flags apply).
    void RenderItems(const CameraView& camera, const std::vector<DrawItem>& items);

    // Screen-space overlay (user interface): items in screen pixels (bottom-left origin), drawn over
    // the screen after the cameras, whatever their layer; sorted like other items.
    void AddOverlaySource(DrawSource* s);
    void RemoveOverlaySource(DrawSource* s);
    void RenderOverlay();
    // Renders the registered cameras in depth order (ties keep registration order), the overlay,
    // then EndFrame().
    void RenderFrame();
    void RenderCameras(std::vector<CameraView*> cameras);
    // Drops the one-frame items.
    void EndFrame() { frameItems_.clear(); }

    const RenderStats& LastStats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

    // Draws a mesh directly into the bound framebuffer with a clip-space matrix.
    void DrawNow(Mesh& mesh, Material& material, const Matrix4x4& mvp, const Matrix4x4& world, Color tint,
                 Texture* mainTexture);

private:
    std::vector<DrawItem> frameItems_;
    std::vector<DrawSource*> sources_, overlaySources_;
    std::vector<CameraView*> cameras_;
    std::vector<DrawItem> scratch_;
    std::shared_ptr<Material> defaultMaterial_;
    RenderStats stats_;
};

}  // namespace engine
