#include "drawing/DrawCanvas.h"

#include <cmath>

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraView.h"
#include "engine/gfx/Graphics.h"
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
    if (!brushMesh) brushMesh = engine::Mesh::Disc(0.25f, 24);
    if (!brushMaterial) brushMaterial = engine::Material::Create("Drawing/Brush");
    brushMaterial->EnableKeyword("HAS_MASK");
    if (canvasCamera) {
        if (canvasCamera->targetTexture) {
            canvasCol = canvasCamera->targetTexture->Width();
            canvasRow = canvasCamera->targetTexture->Height();
        }
        canvasCamera->orthographicSize = mainCameraOrthoSize / brushSize;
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
    if (!clearTexture || !canvasCamera || !canvasCamera->targetTexture) return;
    engine::Graphics::Blit(*clearTexture, *canvasCamera->targetTexture);
}

void DrawCanvas::SetColorInfo(engine::Color brushColor, std::shared_ptr<engine::Texture> brushTexture) {
    if (!brushMaterial) return;
    engine::Color c = brushTexture ? maskColor : brushColor;
    if (!(brushMaterial->color() == c)) {
        // Stamps already submitted this frame keep the colour they were made with.
        brushMaterial = brushMaterial->Clone();
        brushMaterial->SetColor(c);
    }
    if (brushTexture && drawCanvasMaterial) drawCanvasMaterial->SetTexture("_BrushTex", std::move(brushTexture));
}

std::vector<Vector2> DrawCanvas::StampPositions(Vector2 l, Vector2 p, float maxDistance) {
    float d = Vector2::Distance(p, l);
    if (d <= maxDistance || maxDistance <= 0) return {p};
    int n = static_cast<int>(std::ceil(d / maxDistance));
    std::vector<Vector2> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 1; i < n; ++i) out.push_back(l + (p - l) * (static_cast<float>(i) / static_cast<float>(n)));
    out.push_back(p);  // exactly the end point
    return out;
}

void DrawCanvas::Draw(Vector3 lastPosition, Vector3 position) {
    Vector2 p = Vector2{position.x, position.y} / brushSize;
    Vector2 l = Vector2{lastPosition.x, lastPosition.y} / brushSize;
    for (Vector2 s : StampPositions(l, p, maxBrushDistance)) DrawMesh(s);
}

void DrawCanvas::DrawMesh(Vector2 pos) {
    ++stamps_;
    if (!brushMesh || !brushMaterial || !canvasCamera) return;
    Vector3 c = canvasCamera->transform()->position();
    engine::Graphics::DrawMesh(brushMesh, engine::Matrix4x4::TRS({c.x + pos.x, c.y + pos.y, 0}, 0, {1, 1, 1}),
                               brushMaterial, brushLayer);
}

Rect DrawCanvas::GenerateRect(Vector2 minVector, Vector2 maxVector, float screenWidth, float screenHeight) {
    const float a = 768.0f / screenHeight;
    Vector2 m = minVector * a, M = maxVector * a;
    const float W = std::ceil(M.x - m.x + 40);
    const float H = std::ceil(M.y - m.y + 20);
    const float x0 = m.x + a * (screenHeight - screenWidth) * 0.5f - 10;
    const float y0 = m.y - 10;
    if (W < H) return {std::max(x0 + W / 2 - H / 2, 0.0f), y0, H, H};
    if (W > H) return {x0, std::max(y0 + H / 2 - W / 2, 0.0f), W, W};
    return {x0, y0, W, W};
}

Rect DrawCanvas::GenerateRect(Vector2 minVector, Vector2 maxVector) {
    Vector2 s = engine::CameraView::ScreenSize();
    return GenerateRect(minVector, maxVector, s.x, s.y);
}

}  // namespace AIGuessing
