/*
 * Moves pictures between memory and the GPU: Texture2D uploads a bitmap, and RenderTexture is
 * drawn into and can be read back. GL objects are made lazily, on Apply, Create or a bind, and are
 * tagged with the context generation so that they are rebuilt after a context change. A Texture2D
 * can drop its pixels after upload if it has a callback to load them again. ReadPixels joins the
 * two, copying from the active render texture, or the device's screen target, into a bitmap that
 * the next Apply or Bind uploads.
 */
#include "engine/gfx/Texture.h"

#include <cmath>
#include <cstring>

#include "engine/gfx/GL.h"
#include "engine/gfx/GraphicsDevice.h"

namespace engine {

namespace {

// Not owned; the RenderTexture destructor clears it, so it never points to a destroyed object.
RenderTexture* g_active = nullptr;

GLenum GLFormat(TextureFormat f) {
    switch (f) {
        case TextureFormat::R8: return GL_RED;
        case TextureFormat::RGB24: return GL_RGB;
        case TextureFormat::RGBA32: return GL_RGBA;
    }
    return GL_RGBA;
}

GLenum GLInternalFormat(TextureFormat f) {
    switch (f) {
        case TextureFormat::R8: return GL_R8;
        case TextureFormat::RGB24: return GL_RGB8;
        case TextureFormat::RGBA32: return GL_RGBA8;
    }
    return GL_RGBA8;
}

}  // namespace

void Texture::SetFilterMode(FilterMode f) {
    // Sampler state can only be set on a bound texture, so a change is noted here and applied at
    // the next bind.
    if (f != filter_) samplerDirty_ = true;
    filter_ = f;
}

void Texture::SetWrapMode(TextureWrapMode w) {
    if (w != wrap_) samplerDirty_ = true;
    wrap_ = w;
}

// Acts on whatever texture is bound to the active unit, so bind first. The filters are always set
// because GL's default minifying filter expects mipmaps, and none are uploaded here.
void Texture::ApplySampler() {
    const GLint filter = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = wrap_ == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    samplerDirty_ = false;
}

// ---- Texture2D ----

Texture2D::Texture2D(int width, int height, TextureFormat format) : image_(width, height, format) {}
Texture2D::Texture2D(Bitmap image) : image_(std::move(image)) {}

Texture2D::~Texture2D() {
    if (tex_ && gen_ == gfx_detail::ContextGeneration() && gfx_detail::HaveContext()) glDeleteTextures(1, &tex_);
}

std::shared_ptr<Texture2D> Texture2D::FromEncoded(std::span<const uint8_t> bytes) {
    Bitmap img;
    if (!DecodeImage(bytes, img)) return nullptr;
    return std::make_shared<Texture2D>(std::move(img));
}

std::shared_ptr<Texture2D> Texture2D::Solid(Color32 c, int width, int height) {
    auto t = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32);
    t->image_.Fill(c);
    return t;
}

void Texture2D::SetBitmap(Bitmap image) {
    // The old callback and the released state must go first: with released_ still set, Apply would
    // reload the old picture over the new one.
    reload_ = nullptr;
    released_ = false;
    image_ = std::move(image);
    dirty_ = true;
}

void Texture2D::ReleasePixelsAfterUpload(std::function<bool(Bitmap&)> reload) {
    reload_ = std::move(reload);
    // If the current pixels are already on the GPU, the memory copy is freed now; otherwise Apply
    // frees it after the upload.
    if (reload_ && !dirty_ && tex_ && gen_ == gfx_detail::ContextGeneration() && !released_) {
        image_ = Bitmap{};
        released_ = true;
    }
}

bool Texture2D::EnsurePixels() const {
    if (!released_) return true;
    Bitmap img;
    // The reloaded picture must have the uploaded size. Its format may differ and is converted,
    // for example from RGBA32 back to R8.
    if (!reload_ || !reload_(img) || img.Width() != texW_ || img.Height() != texH_) {
        gl::LogError("the pixels of a drawn-only picture could not be read again");
        return false;
    }
    image_ = std::move(img.Format() == texFormat_ ? img : img.ConvertTo(texFormat_));
    released_ = false;
    return true;
}

void Texture2D::Own() {
    // Reloading needs the callback, so it is cleared only afterwards. With it gone, Apply keeps
    // the pixels in memory.
    EnsurePixels();
    reload_ = nullptr;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    // Decoding into a separate bitmap leaves the current picture untouched when the bytes cannot
    // be decoded.
    Bitmap img;
    if (!DecodeImage(bytes, img)) return false;
    SetBitmap(std::move(img));
    return true;
}

void Texture2D::Apply() {
    if (!gfx_detail::HaveContext()) return;
    if (released_ && (gen_ != gfx_detail::ContextGeneration() || dirty_)) EnsurePixels();  // a new context
    if (released_ || image_.Empty()) return;                        // already on the GPU, or nothing to upload
    if (tex_ && gen_ != gfx_detail::ContextGeneration()) tex_ = 0;  // from an earlier context
    if (!tex_) {
        glGenTextures(1, &tex_);
        gen_ = gfx_detail::ContextGeneration();
        // A new texture has no storage; zero sizes never match a non-empty image, so the
        // glTexImage2D branch below runs.
        texW_ = texH_ = 0;
        samplerDirty_ = true;
    }
    glBindTexture(GL_TEXTURE_2D, tex_);
    // Rows are packed without padding. With GL's default alignment of 4, a 3 pixel wide RGB24 row
    // of 9 bytes would be read as 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const TextureFormat f = image_.Format();
#ifdef __EMSCRIPTEN__
    // WebGL has no texture swizzle: single-channel pictures go up as luminance (grey, opaque).
    const bool grey = f == TextureFormat::R8;
    const GLint internalFormat = grey ? GL_LUMINANCE : static_cast<GLint>(GLInternalFormat(f));
    const GLenum format = grey ? GL_LUMINANCE : GLFormat(f);
#else
    const GLint internalFormat = static_cast<GLint>(GLInternalFormat(f));
    const GLenum format = GLFormat(f);
#endif
    // Storage is allocated again only when size or format changes; otherwise the pixels are
    // replaced in place.
    if (texW_ != image_.Width() || texH_ != image_.Height() || texFormat_ != f) {
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, image_.Width(), image_.Height(), 0, format, GL_UNSIGNED_BYTE,
                     image_.Data().data());
        texW_ = image_.Width();
        texH_ = image_.Height();
        texFormat_ = f;
#ifndef __EMSCRIPTEN__
        // Single-channel pictures sample as grey.
        const GLint g = f == TextureFormat::R8 ? GL_RED : GL_GREEN;
        const GLint b = f == TextureFormat::R8 ? GL_RED : GL_BLUE;
        // Set for colour formats as well, since a texture that was R8 before would otherwise keep
        // its grey swizzle.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, g);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, b);
#endif
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texW_, texH_, format, GL_UNSIGNED_BYTE, image_.Data().data());
    }
    if (samplerDirty_) ApplySampler();
    dirty_ = false;
    // The GPU now has the only copy. texW_, texH_ and texFormat_ stay behind so that EnsurePixels
    // can check and convert a reloaded picture.
    if (reload_) {
        image_ = Bitmap{};
        released_ = true;
    }
}

bool Texture2D::Bind(int unit) {
    if (!gfx_detail::HaveContext() || (!released_ && image_.Empty())) return false;
    // The unit is chosen before Apply, which binds to the active unit, so both branches leave the
    // texture on the requested one.
    glActiveTexture(GL_TEXTURE0 + unit);
    if (dirty_ || !tex_ || gen_ != gfx_detail::ContextGeneration()) {
        Apply();
    } else {
        glBindTexture(GL_TEXTURE_2D, tex_);
        if (samplerDirty_) ApplySampler();
    }
    return tex_ != 0;
}

// Copies a rectangle, in source pixels from the bottom left, into the picture in memory. Parts
// outside either image are cut off; false means nothing was copied.
bool Texture2D::ReadPixels(Rect rect, int destX, int destY) {
    GraphicsDevice* dev = GraphicsDevice::Current();
    if (!dev) {
        gl::LogError("ReadPixels without a graphics device");
        return false;
    }
    RenderTexture* src = RenderTexture::Active();
    if (!src) src = dev->ScreenTarget();
    if (!src || !src->Create()) return false;
    // floor rounds a negative start down, so -0.5 becomes -1, where a plain cast would give 0.
    int x0 = static_cast<int>(std::floor(rect.x));
    int y0 = static_cast<int>(std::floor(rect.y));
    int w = static_cast<int>(rect.width);
    int h = static_cast<int>(rect.height);
    // Clip against the source, shifting the destination with it.
    if (x0 < 0) {
        // Example: x0 = -10, w = 50, destX = 0 becomes x0 = 0, w = 40, destX = 10, so each
        // remaining pixel still lands where it would have.
        destX -= x0;
        w += x0;
        x0 = 0;
    }
    if (y0 < 0) {
        destY -= y0;
        h += y0;
        y0 = 0;
    }
    w = std::min(w, src->Width() - x0);
    h = std::min(h, src->Height() - y0);
    // Clip against this picture.
    if (destX < 0) {
        // The same shift the other way: destX = -5 moves x0 right by 5 and takes 5 off w.
        x0 -= destX;
        w += destX;
        destX = 0;
    }
    if (destY < 0) {
        y0 -= destY;
        h += destY;
        destY = 0;
    }
    w = std::min(w, Width() - destX);
    h = std::min(h, Height() - destY);
    if (w <= 0 || h <= 0) {
        gl::LogError("ReadPixels: rectangle outside the source or the destination");
        return false;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    if (!gfx_detail::ReadRGBA(src->Framebuffer(), x0, y0, w, h, rgba.data())) return false;
    // Done only after a successful read, so a failed one leaves the picture as it was. The old
    // pixels must be back in memory because only the rectangle is overwritten, and the callback
    // must go because it would later bring back the picture without this change.
    Own();
    const int ch = image_.Channels();
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = rgba.data() + static_cast<size_t>(y) * w * 4;
        uint8_t* d = image_.Row(destY + y) + static_cast<size_t>(destX) * ch;
        if (ch == 4) {
            std::memcpy(d, s, static_cast<size_t>(w) * 4);
        } else {
            // Extra channels are dropped: from (10, 20, 30, 255) an R8 picture keeps 10 and an
            // RGB24 picture keeps 10, 20, 30.
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < ch; ++c) d[x * ch + c] = s[x * 4 + c];
        }
    }
    dirty_ = true;
    return true;
}

// ---- RenderTexture ----

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), depthBits_(depthBits) {}

RenderTexture::~RenderTexture() {
    if (g_active == this) g_active = nullptr;
    Release();
}

void RenderTexture::Release() {
    // Names from an earlier context are only forgotten, not deleted. Calling this twice is
    // harmless, because the names are zero after the first call.
    if (fbo_ && gen_ == gfx_detail::ContextGeneration() && gfx_detail::HaveContext()) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &color_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
    }
    fbo_ = color_ = depth_ = 0;
}

// Returns at once when the framebuffer exists in this context. After a context change it is built
// anew, so the earlier contents are gone. An incomplete framebuffer sets failed_, which stops
// further attempts.
bool RenderTexture::Create() {
    if (fbo_ && gen_ == gfx_detail::ContextGeneration()) return true;
    fbo_ = color_ = depth_ = 0;
    if (!gfx_detail::HaveContext() || failed_) return false;
    gen_ = gfx_detail::ContextGeneration();
    // Create can run in the middle of other drawing, so the framebuffer binding is saved and put
    // back. The viewport, scissor test and clear values are not restored.
    GLint prevFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampler();
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (depthBits_ > 0) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // Depth of 1 to 16 bits gets a 16-bit buffer, more gets 24 bits, and 0 or less gets none.
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits_ > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, width_,
                              height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // A new image starts transparent black.
        glViewport(0, 0, width_, height_);
        // An enabled scissor test would limit the clear to its rectangle and leave the rest of the
        // new storage undefined.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClearDepthf(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (!failed_)
            gl::LogError("render texture " + std::to_string(width_) + "x" + std::to_string(height_) + " incomplete");
        failed_ = true;
        Release();
        return false;
    }
    return true;
}

bool RenderTexture::Bind(int unit) {
    // Create comes first because it binds textures itself, on whichever unit is active at that
    // moment.
    if (!Create()) return false;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, color_);
    if (samplerDirty_) ApplySampler();
    return true;
}

bool RenderTexture::BindFramebuffer() {
    if (!Create()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

Bitmap RenderTexture::ReadBitmap() {
    Bitmap img(width_, height_, TextureFormat::RGBA32);
    // An empty bitmap tells the caller that the target could not be created or read.
    if (!Create() || !gfx_detail::ReadRGBA(fbo_, 0, 0, width_, height_, img.Data().data())) return Bitmap();
    return img;
}

RenderTexture* RenderTexture::Active() { return g_active; }
// Only records the pointer: no framebuffer is bound and no ownership is taken. With null,
// ReadPixels falls back to the screen target.
void RenderTexture::SetActive(RenderTexture* rt) { g_active = rt; }

namespace gfx_detail {

// out must hold w * h * 4 bytes, for example 24 for 3 x 2 pixels; rows come bottom first. The read
// binding is restored afterwards, so the caller's framebuffer state is kept.
bool ReadRGBA(uint32_t fbo, int x, int y, int w, int h, uint8_t* out) {
    if (!HaveContext()) return false;
    GLint prev = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prev);
    // llvmpipe can hand back an image that the last frames have not finished writing when it is
    // read through the read binding; wait for all drawing first.
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(prev));
    return gl::CheckErrors("ReadPixels");
}

}  // namespace gfx_detail

}  // namespace engine
