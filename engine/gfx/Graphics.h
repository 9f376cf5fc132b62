#pragma once
// Immediate helpers over the current graphics device.
#include <memory>

#include "engine/core/Math.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/Texture.h"

namespace engine {

class Graphics {
public:
    // Copies src over the whole of dst, scaled, sampling with src's filter mode (bilinear by
    // default). With a material, draws through its shader with "_MainTex" = src. False without a device.
    static bool Blit(Texture& src, RenderTexture& dst, Material* material = nullptr);

    // One-frame mesh on the current device's renderer.
    static void DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& world, std::shared_ptr<Material> material,
                         int layer = 0, int sortingLayer = 0, int sortingOrder = 0);

    // dest.ReadPixels(rect, destX, destY) with `source` as the read source (null: the screen).
    static bool ReadPixels(RenderTexture* source, Rect rect, Texture2D& dest, int destX, int destY);

    // A new picture of the given size, nearest-neighbour sampled from src's pixels.
    static std::shared_ptr<Texture2D> ScaleNearest(const Texture2D& src, int width, int height);
};

}  // namespace engine
