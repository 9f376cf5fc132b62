#pragma once
// GPU textures: Texture2D (a CPU picture uploaded on use) and RenderTexture (an off-screen image).
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/gfx/Bitmap.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

class Texture {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode f);
    TextureWrapMode wrapMode() const { return wrap_; }
    void SetWrapMode(TextureWrapMode w);

    // Makes the GL texture current on a texture unit (uploading pending CPU changes first).
    // Returns false when there is no GL texture (no device, or an empty texture).
    virtual bool Bind(int unit) = 0;

protected:
    Texture() = default;
    void ApplySampler();  // filter and wrap on the bound GL texture
    FilterMode filter_ = FilterMode::Bilinear;
    TextureWrapMode wrap_ = TextureWrapMode::Clamp;
    bool samplerDirty_ = true;
};

class RenderTexture;

// A picture with its CPU pixels kept; CPU changes reach the GPU on the next use or Apply().
// A picture that is only drawn (ReleasePixelsAfterUpload) lets its CPU pixels go once uploaded
// and gets them back from its reader when they are read or needed for another upload.
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    explicit Texture2D(Bitmap image);
    ~Texture2D() override;

    static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32) {
        return std::make_shared<Texture2D>(width, height, format);
    }
    // Decodes PNG or JPEG bytes; null (with a log line) on bad data.
    static std::shared_ptr<Texture2D> FromEncoded(std::span<const uint8_t> bytes);
    // A single-colour picture (1 x 1 by default).
    static std::shared_ptr<Texture2D> Solid(Color32 c, int width = 1, int height = 1);

    int Width() const override { return released_ ? texW_ : image_.Width(); }
    int Height() const override { return released_ ? texH_ : image_.Height(); }
    TextureFormat Format() const { return released_ ? texFormat_ : image_.Format(); }

    const Bitmap& GetBitmap() const {
        EnsurePixels();
        return image_;
    }
    Bitmap& EditBitmap() {
        Own();
        dirty_ = true;
        return image_;
    }  // marks the pixels changed
    void SetBitmap(Bitmap image);
    Color32 GetPixel(int x, int y) const {
        EnsurePixels();
        return image_.GetPixel(x, y);
    }
    void SetPixel(int x, int y, Color32 c) {
        Own();
        image_.SetPixel(x, y, c);
        dirty_ = true;
    }

    // `reload` decodes the same pixels again (from the picture's file). Until the pixels are
    // changed through this object, they are dropped after every upload.
    void ReleasePixelsAfterUpload(std::function<bool(Bitmap&)> reload);
    // The CPU pixels are held right now (false between an upload and the next read).
    bool HasCpuPixels() const { return !released_; }

    // Copies the pixels of `rect` (bottom-left origin) of the current read source
    // (RenderTexture::Active(), or the screen when none) to (destX, destY) of this picture.
    // Parts of the rectangle outside the source or outside this picture are skipped and leave
    // the pixels there unchanged. Returns false when nothing could be read.
    bool ReadPixels(Rect rect, int destX, int destY);

    void Apply();  // uploads now
    bool Bind(int unit) override;

    std::vector<uint8_t> EncodeToPNG() const { return engine::EncodeToPNG(GetBitmap()); }
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const { return engine::EncodeToJPG(GetBitmap(), quality); }
    bool LoadImage(std::span<const uint8_t> bytes);  // replaces size, format and pixels

private:
    bool EnsurePixels() const;  // reads released pixels back; false when they cannot be had
    void Own();                 // the pixels are about to change: kept from now on
    mutable Bitmap image_;
    std::function<bool(Bitmap&)> reload_;
    mutable bool released_ = false;  // pixels let go: texW_, texH_, texFormat_ describe the picture
    uint32_t tex_ = 0, gen_ = 0;
    int texW_ = 0, texH_ = 0;
    TextureFormat texFormat_ = TextureFormat::RGBA32;
    bool dirty_ = true;
};

struct RenderTextureDesc {
    int width = 0, height = 0;
    int depthBits = 24;  // 0 for a colour-only image
};

// An off-screen RGBA image that cameras and blits draw into (framebuffer with colour + depth).
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;

    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24) {
        return std::make_shared<RenderTexture>(width, height, depthBits);
    }

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    int DepthBits() const { return depthBits_; }

    // Creates the GL objects if needed; false (with a log line) when the framebuffer is incomplete.
    bool Create();
    bool IsCreated() const { return fbo_ != 0; }
    void Release();
    bool Bind(int unit) override;
    // Makes it the draw framebuffer; false when it cannot be created.
    bool BindFramebuffer();
    uint32_t Framebuffer() {
        Create();
        return fbo_;
    }

    // Whole image to a CPU picture (RGBA32, bottom row first).
    Bitmap ReadBitmap();

    // The read source of Texture2D::ReadPixels; null means the screen.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* rt);

private:
    int width_, height_, depthBits_;
    uint32_t fbo_ = 0, color_ = 0, depth_ = 0, gen_ = 0;
    bool failed_ = false;
};

namespace gfx_detail {
// Increases each time a GL context is created; GL names from an older context are stale.
uint32_t ContextGeneration();
bool HaveContext();
// Reads an RGBA rectangle (already clipped to the source) from a framebuffer (0 = current screen target).
bool ReadRGBA(uint32_t fbo, int x, int y, int w, int h, uint8_t* out);
}  // namespace gfx_detail

}  // namespace engine
