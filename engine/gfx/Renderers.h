#pragma once
// Renderer components: they hand draw items to the cameras, placed by their object's Transform.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/Polyline.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/gfx/Sprite.h"

namespace engine {

class Renderer : public Behaviour {
public:
    std::shared_ptr<Material> sharedMaterial;  // null: the default sprite material
    int sortingLayerID = 0;
    int sortingOrder = 0;

    // This renderer's own copy of its material, made from sharedMaterial on first use.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> m);  // sets the shared material and drops the copy

    std::string sortingLayerName() const;
    void SetSortingLayerName(const std::string& name);

    void OnEnable() override;
    void OnDisable() override;

    // Adds this renderer's items (called while cameras render).
    virtual void CollectDrawItems(std::vector<DrawItem>& out) = 0;

    // Enabled renderers on active objects.
    static std::vector<Renderer*> ActiveRenderers();

protected:
    DrawItem BaseItem(std::shared_ptr<Mesh> mesh) const;

private:
    bool ownsMaterial_ = false;
};

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    void CollectDrawItems(std::vector<DrawItem>& out) override;
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {
public:
    Color color = Color::White();
    void CollectDrawItems(std::vector<DrawItem>& out) override;  // the MeshFilter's mesh
};

// A polyline drawn with a width; positions in world space by default.
class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(line_.positions.size()); }
    void SetPositionCount(int n);
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions);
    const std::vector<Vector3>& GetPositions() const { return line_.positions; }
    void AddPosition(Vector3 p);

    float startWidth() const { return line_.widthCurve.Evaluate(0) * line_.widthMultiplier; }
    float endWidth() const { return line_.widthCurve.Evaluate(1) * line_.widthMultiplier; }
    // Change the first / last key of the width curve.
    void SetStartWidth(float w);
    void SetEndWidth(float w);
    const WidthCurve& widthCurve() const { return line_.widthCurve; }
    void SetWidthCurve(WidthCurve c) {
        line_.widthCurve = std::move(c);
        dirty_ = true;
    }
    float widthMultiplier() const { return line_.widthMultiplier; }
    void SetWidthMultiplier(float m) {
        line_.widthMultiplier = m;
        dirty_ = true;
    }
    Color startColor() const { return line_.startColor; }
    Color endColor() const { return line_.endColor; }
    void SetStartColor(Color c) {
        line_.startColor = c;
        dirty_ = true;
    }
    void SetEndColor(Color c) {
        line_.endColor = c;
        dirty_ = true;
    }
    int numCornerVertices() const { return line_.numCornerVertices; }
    void SetNumCornerVertices(int n) {
        line_.numCornerVertices = n;
        dirty_ = true;
    }
    int numCapVertices() const { return line_.numCapVertices; }
    void SetNumCapVertices(int n) {
        line_.numCapVertices = n;
        dirty_ = true;
    }
    LineTextureMode textureMode() const { return line_.textureMode; }
    void SetTextureMode(LineTextureMode m) {
        line_.textureMode = m;
        dirty_ = true;
    }

    const Polyline& polyline() const { return line_; }
    // The built geometry (rebuilt when something changed).
    const std::shared_ptr<Mesh>& GetMesh();
    void CollectDrawItems(std::vector<DrawItem>& out) override;

private:
    Polyline line_;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    bool dirty_ = true;
};

}  // namespace engine
