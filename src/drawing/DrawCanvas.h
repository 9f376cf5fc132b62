#pragma once
// The recognition canvas: an off-screen image into which strokes are stamped with a
// brush mesh through a depth-only canvas camera, shown by a display surface and cut into
// the square crop that the classifier's image comes from. Stamps land in the image at once
// (not with the frame), so a crop or a clear right after a segment sees exactly what was drawn.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/gfx/Texture.h"

namespace engine {
class Camera;
class GameObject;
class Renderer;
}  // namespace engine

namespace AIGuessing {

class DrawCanvas : public engine::Behaviour {
public:
    // World coordinates beyond this (the canvas covers about +-12) are refused by Draw.
    static constexpr float MAX_COORDINATE = 100.0f;
    // A longer segment gets this many stamps, spaced wider than maxBrushDistance.
    static constexpr int MAX_STAMPS_PER_SEGMENT = 1024;

    // Scene.
    engine::Ref<engine::Camera> canvasCamera;
    engine::Ref<engine::GameObject> brushObj;  // MeshFilter + MeshRenderer (kept disabled)
    engine::Ref<engine::Renderer> drawCanvasRenderer;
    std::shared_ptr<engine::Texture> clearTexture;
    float maxBrushDistance = 0.5f;
    float brushSize = 1;
    float mainCameraOrthoSize = 12;
    engine::Color maskColor{0, 1, 0, 1};

    // Taken at creation.
    std::shared_ptr<engine::Mesh> brushMesh;
    std::shared_ptr<engine::Material> brushMaterial;
    int brushLayer = 0;
    int canvasCol = 0, canvasRow = 0;
    std::shared_ptr<engine::Material> drawCanvasMaterial;

    // Runs once the scene fields are set (Awake of a template), or when called.
    void Awake() override;
    void Init();
    bool IsInitialized() const { return initialized_; }

    void ClearImage();
    void SetColorInfo(engine::Color brushColor, std::shared_ptr<engine::Texture> brushTexture);
    void Draw(engine::Vector3 lastPosition, engine::Vector3 position);
    void DrawMesh(engine::Vector2 pos);
    // Repaint: clears the image and holds back the stamps of the Draw calls that follow until
    // EndRepaint, which puts them into the image in one pass.
    void BeginRepaint();
    void EndRepaint();
    void SetTouchForce(float) {}

    // The canvas camera's target image.
    std::shared_ptr<engine::RenderTexture> CanvasTexture() const;
    // Stamps made since creation (a counter for tests and measurements).
    long StampCount() const { return stamps_; }

    // Square crop in canvas pixels for screen-space bounds on a screen of the given size.
    static engine::Rect GenerateRect(engine::Vector2 minVector, engine::Vector2 maxVector, float screenWidth,
                                     float screenHeight);
    // Same, for the current screen.
    static engine::Rect GenerateRect(engine::Vector2 minVector, engine::Vector2 maxVector);
    // Stamp centres (brush units) of one segment from l to p: at most MAX_STAMPS_PER_SEGMENT,
    // none when a point is not finite.
    static std::vector<engine::Vector2> StampPositions(engine::Vector2 l, engine::Vector2 p, float maxBrushDistance);

private:
    void QueueStamp(engine::Vector2 pos);
    void FlushStamps();
    bool initialized_ = false;
    bool repainting_ = false;
    long stamps_ = 0;
    std::vector<engine::DrawItem> pending_;
};

}  // namespace AIGuessing
