/*
 * Turns line segments into evenly spaced brush stamps and renders them into the canvas camera's
 * target texture. Draw checks a segment, scales it to brush units and queues its stamps in
 * pending_; FlushStamps renders the queue at once, unless a repaint holds it back until
 * EndRepaint. Init must have run first, since it supplies the brush mesh and material and sets up
 * the camera. GenerateRect separately converts the drawing's screen bounds into a square crop.
 */
#include "drawing/DrawCanvas.h"

#include <cmath>

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraView.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/gfx/Renderers.h"

namespace AIGuessing {
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

void DrawCanvas::Awake() {
    if (canvasCamera && brushObj) Init();
}

void DrawCanvas::Init() {
    if (brushObj) {
        if (auto* filter = brushObj->GetComponent<engine::MeshFilter>()) brushMesh = filter->mesh;
        if (auto* renderer = brushObj->GetComponent<engine::MeshRenderer>()) {
            brushMaterial = renderer->material();
            renderer->SetEnabled(false);  // the brush only draws through stamps
        }
        brushLayer = brushObj->layer();
    }
    // A brush object without a mesh or material, or no brush object, falls back to a small disc
    // and the default brush material.
    if (!brushMesh) brushMesh = engine::Mesh::Disc(0.25f, 24);
    if (!brushMaterial) brushMaterial = engine::Material::Create("Drawing/Brush");
    brushMaterial->EnableKeyword("HAS_MASK");
    if (canvasCamera) {
        if (canvasCamera->targetTexture) {
            canvasCol = canvasCamera->targetTexture->Width();
            canvasRow = canvasCamera->targetTexture->Height();
        }
        // Positions are divided by brushSize too, so strokes keep their place while the mesh looks
        // larger. With brushSize 2 the half height 12 becomes 6 and a point at 4 moves to 2, still
        // a third of the way up.
        canvasCamera->orthographicSize = mainCameraOrthoSize / brushSize;
        // Clearing depth alone keeps the colours of earlier stamps, so strokes build up over
        // separate flushes.
        canvasCamera->clearFlags = engine::CameraClearFlags::Depth;
    }
    if (drawCanvasRenderer) drawCanvasMaterial = drawCanvasRenderer->material();
    initialized_ = true;
    ClearImage();
}

std::shared_ptr<engine::RenderTexture> DrawCanvas::CanvasTexture() const {
    return canvasCamera ? canvasCamera->targetTexture : nullptr;
}

void DrawCanvas::ClearImage() {
    pending_.clear();  // nothing stamped before the clear may land after it
    if (!clearTexture || !canvasCamera || !canvasCamera->targetTexture) return;
    engine::Graphics::Blit(*clearTexture, *canvasCamera->targetTexture);
}

void DrawCanvas::SetColorInfo(engine::Color brushColor, std::shared_ptr<engine::Texture> brushTexture) {
    if (!brushMaterial) return;
    // With a pattern the brush paints maskColor, and the pattern itself goes to the display
    // material below.
    engine::Color c = brushTexture ? maskColor : brushColor;
    // During a repaint, strokes of several colours wait in one queue, and each item holds its
    // material by pointer. Recolouring the shared material in place would give them all the last
    // colour.
    if (!(brushMaterial->color() == c)) {
        // Stamps already submitted this frame keep the colour they were made with.
        brushMaterial = brushMaterial->Clone();
        brushMaterial->SetColor(c);
    }
    if (brushTexture && drawCanvasMaterial) drawCanvasMaterial->SetTexture("_BrushTex", std::move(brushTexture));
}

std::vector<Vector2> DrawCanvas::StampPositions(Vector2 l, Vector2 p, float maxDistance) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(l.x) || !std::isfinite(l.y) ||
        !std::isfinite(maxDistance))
        return {};
    const double d = std::hypot(static_cast<double>(p.x) - l.x, static_cast<double>(p.y) - l.y);
    // A segment within maxDistance needs just its end point, as the previous segment already
    // stamped the start. A zero-length segment thus gives one dot.
    if (d <= maxDistance || maxDistance <= 0) return {p};
    // From (0,0) to (1.2,0) with a distance of 0.5, the ceiling of 2.4 gives 3 stamps, at 0.4, 0.8
    // and 1.2. The limit is applied while the count is still a double, since a huge value would
    // not fit an int.
    const double wanted = std::ceil(d / maxDistance);
    const int n = wanted > MAX_STAMPS_PER_SEGMENT ? MAX_STAMPS_PER_SEGMENT : static_cast<int>(wanted);
    std::vector<Vector2> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        out.push_back({static_cast<float>(l.x + (static_cast<double>(p.x) - l.x) * t),
                       static_cast<float>(l.y + (static_cast<double>(p.y) - l.y) * t)});
    }
    out.push_back(p);  // exactly the end point
    return out;
}

namespace {
bool InRange(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= DrawCanvas::MAX_COORDINATE &&
           std::fabs(v.y) <= DrawCanvas::MAX_COORDINATE;
}
}  // namespace

void DrawCanvas::Draw(Vector3 lastPosition, Vector3 position) {
    // Prepared drawings come from downloaded bundles: a point far off the canvas is refused.
    if (!InRange(lastPosition) || !InRange(position)) {
        Quillfen::Utilities::Logger::Error("Segment outside the drawing area refused: (" + std::to_string(lastPosition.x) +
                                               ", " + std::to_string(lastPosition.y) + ") to (" +
                                               std::to_string(position.x) + ", " + std::to_string(position.y) + ")",
                                           "[AIGUESSING]");
        return;
    }
    Vector2 p = Vector2{position.x, position.y} / brushSize;
    Vector2 l = Vector2{lastPosition.x, lastPosition.y} / brushSize;
    if (maxBrushDistance > 0 && Vector2::Distance(p, l) / maxBrushDistance > MAX_STAMPS_PER_SEGMENT)
        Quillfen::Utilities::Logger::Error("Segment of " + std::to_string(Vector2::Distance(p, l)) +
                                               " brush units: stamps limited to " +
                                               std::to_string(MAX_STAMPS_PER_SEGMENT),
                                           "[AIGUESSING]");
    for (Vector2 s : StampPositions(l, p, maxBrushDistance)) QueueStamp(s);
    if (!repainting_) FlushStamps();
}

void DrawCanvas::DrawMesh(Vector2 pos) {
    QueueStamp(pos);
    if (!repainting_) FlushStamps();
}

void DrawCanvas::QueueStamp(Vector2 pos) {
    ++stamps_;
    if (!brushMesh || !brushMaterial || !canvasCamera) return;
    // Stamp positions are relative to the canvas camera, so the drawing lands in the same place in
    // the image wherever that camera stands.
    Vector3 c = canvasCamera->transform()->position();
    engine::DrawItem item;
    item.mesh = brushMesh;
    item.material = brushMaterial;
    item.world = engine::Matrix4x4::TRS({c.x + pos.x, c.y + pos.y, 0}, 0, {1, 1, 1});
    item.layer = brushLayer;
    pending_.push_back(std::move(item));
}

void DrawCanvas::FlushStamps() {
    if (pending_.empty()) return;
    engine::GraphicsDevice* dev = engine::GraphicsDevice::Current();
    if (dev && canvasCamera && canvasCamera->targetTexture) {
        canvasCamera->Sync();
        dev->GetRenderSystem().RenderItems(*canvasCamera, pending_);
    }
    // The queue is emptied even when there was no device or target, so old stamps cannot appear in
    // a later flush.
    pending_.clear();
}

void DrawCanvas::BeginRepaint() {
    // Clearing comes first because it also empties pending_; the strokes queued afterwards must
    // survive until EndRepaint.
    ClearImage();
    repainting_ = true;
}

void DrawCanvas::EndRepaint() {
    repainting_ = false;
    FlushStamps();
}

Rect DrawCanvas::GenerateRect(Vector2 minVector, Vector2 maxVector, float screenWidth, float screenHeight) {
    // On a 1024 by 1536 screen a is 0.5. Bounds (200,400) to (600,800) become (100,200) to
    // (300,400), so W is 240 and H 220. The width offset adds 128, giving x0 218 and y0 190.
    const float a = 768.0f / screenHeight;
    Vector2 m = minVector * a, M = maxVector * a;
    const float W = std::ceil(M.x - m.x + 40);
    const float H = std::ceil(M.y - m.y + 20);
    const float x0 = m.x + a * (screenHeight - screenWidth) * 0.5f - 10;
    const float y0 = m.y - 10;
    // The shorter side grows around its centre, and the moved origin is held at 0 or above. In the
    // example W wins, so y becomes 190 + 110 - 120 = 180 and the square is 240 wide.
    if (W < H) return {std::max(x0 + W / 2 - H / 2, 0.0f), y0, H, H};
    if (W > H) return {x0, std::max(y0 + H / 2 - W / 2, 0.0f), W, W};
    return {x0, y0, W, W};
}

Rect DrawCanvas::GenerateRect(Vector2 minVector, Vector2 maxVector) {
    Vector2 s = engine::CameraView::ScreenSize();
    return GenerateRect(minVector, maxVector, s.x, s.y);
}

}  // namespace AIGuessing
