/*
 * Describes a rectangle of a texture as a world-space quad, whose mesh is built on the first
 * GetMesh call and shared by later ones.
 */
#include "engine/gfx/Sprite.h"

namespace engine {

// A pixelsPerUnit of zero or less becomes 100, so Size() never divides by zero.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), ppu_(pixelsPerUnit > 0 ? pixelsPerUnit : 100) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    // The size must be read before the move below empties the pointer.
    const Rect r{0, 0, texture ? static_cast<float>(texture->Width()) : 0,
                 texture ? static_cast<float>(texture->Height()) : 0};
    return std::make_shared<Sprite>(std::move(texture), r, Vector2{0.5f, 0.5f}, pixelsPerUnit);
}

const std::shared_ptr<Mesh>& Sprite::GetMesh() {
    if (mesh_) return mesh_;
    mesh_ = std::make_shared<Mesh>();
    const Vector2 s = Size();
    // A 200 x 100 pixel rect at 100 pixels per unit with a centred pivot spans x -1..1 and y
    // -0.5..0.5.
    const float x0 = -pivot_.x * s.x, y0 = -pivot_.y * s.y, x1 = x0 + s.x, y1 = y0 + s.y;
    // A missing or empty texture counts as 1 pixel wide, which avoids a division by zero.
    const float tw = texture_ && texture_->Width() > 0 ? static_cast<float>(texture_->Width()) : 1;
    const float th = texture_ && texture_->Height() > 0 ? static_cast<float>(texture_->Height()) : 1;
    const float u0 = rect_.x / tw, v0 = rect_.y / th, u1 = rect_.xMax() / tw, v1 = rect_.yMax() / th;
    mesh_->SetVertices({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
    mesh_->SetUVs({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
    mesh_->SetIndices({0, 1, 2, 0, 2, 3});
    return mesh_;
}

}  // namespace engine
