/*
 * Runs one-off drawing, pixel reads and scaling by passing the work to the current device's
 * renderer or to the textures themselves.
 */
#include "engine/gfx/Graphics.h"

#include "engine/gfx/GL.h"
#include "engine/gfx/GraphicsDevice.h"

namespace engine {

bool Graphics::Blit(Texture& src, RenderTexture& dst, Material* material) {
    GraphicsDevice* dev = GraphicsDevice::Current();
    // Drawing into an image while sampling it has undefined results in GL, so this is refused.
    if (static_cast<Texture*>(&dst) == &src) {
        gl::LogError("Blit: source and destination are the same image");
        return false;
    }
    if (!dev || !dst.BindFramebuffer()) return false;
    glViewport(0, 0, dst.Width(), dst.Height());
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (material) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so an opaque target stays opaque: source alpha 0.5 over 1
        // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75. The old contents of dst
        // show through.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    dev->GetRenderSystem().DrawNow(dev->FullScreenQuad(), material ? *material : dev->BlitMaterial(),
                                   Matrix4x4::Identity(), Matrix4x4::Identity(), Color::White(), &src);
    return gl::CheckErrors("Blit");
}

void Graphics::DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& world, std::shared_ptr<Material> material,
                        int layer, int sortingLayer, int sortingOrder) {
    GraphicsDevice* dev = GraphicsDevice::Current();
    if (!dev) return;
    dev->GetRenderSystem().DrawMesh(std::move(mesh), world, std::move(material), layer, sortingLayer, sortingOrder);
}

bool Graphics::ReadPixels(RenderTexture* source, Rect rect, Texture2D& dest, int destX, int destY) {
    // The active texture is shared state, so it is put back whether or not the read succeeds.
    RenderTexture* prev = RenderTexture::Active();
    RenderTexture::SetActive(source);
    const bool ok = dest.ReadPixels(rect, destX, destY);
    RenderTexture::SetActive(prev);
    return ok;
}

std::shared_ptr<Texture2D> Graphics::ScaleNearest(const Texture2D& src, int width, int height) {
    // The engine:: prefix is needed, as the member of the same name hides the free function.
    auto t = std::make_shared<Texture2D>(engine::ScaleNearest(src.GetBitmap(), width, height));
    t->SetFilterMode(src.filterMode());
    t->SetWrapMode(src.wrapMode());
    return t;
}

}  // namespace engine
