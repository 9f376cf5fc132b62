#pragma once
// A rectangle of a texture shown as a quad in world units.
#include <memory>

#include "engine/core/Math.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/Texture.h"

namespace engine {

class Sprite {
public:
    // rect in texture pixels (bottom-left origin); pivot normalised within the rect (0.5, 0.5 = centre).
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100) {
        return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
    }
    // The whole texture, centred.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return ppu_; }
    // Size in world units.
    Vector2 Size() const { return {rect_.width / ppu_, rect_.height / ppu_}; }

    // The quad (pivot at the origin), built once.
    const std::shared_ptr<Mesh>& GetMesh();

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    float ppu_;
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
