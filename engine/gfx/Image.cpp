/*
 * Holds pixels in main memory and moves them to and from PNG and JPEG. Rows are stored bottom
 * first while the file formats run from the top, so both encoders flip a copy and DecodeImage
 * flips its result. The codecs work on memory buffers only, and SavePNG and LoadImageFile add the
 * file access around them. Failures in coding or file access are logged and come back as an empty
 * buffer or false.
 */
#include "engine/gfx/Image.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/gfx/GL.h"

// stb, compiled privately into this file only.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// Wider or taller pictures are refused by the decoder. At the limit, 16384 * 16384 * 4 is
// 1,073,741,824 bytes, which still fits an int.
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

int ChannelCount(TextureFormat format) {
    switch (format) {
        case TextureFormat::R8: return 1;
        case TextureFormat::RGB24: return 3;
        case TextureFormat::RGBA32: return 4;
    }
    return 4;
}

// Negative sizes become 0, giving an empty image. The buffer is sized from the clamped members, so
// width_ and height_ must be declared before data_. The size_t cast matters for big images:
// 30000x30000 RGBA32 needs 3,600,000,000 bytes, more than an int holds.
Image::Image(int width, int height, TextureFormat format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format),
      data_(static_cast<size_t>(width_) * height_ * ChannelCount(format), 0) {}

// Reading outside the image gives transparent black instead of failing. R8 spreads its one value
// over red, green and blue, and formats without alpha read as opaque.
Color32 Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = Row(y) + static_cast<size_t>(x) * Channels();
    switch (format_) {
        case TextureFormat::R8: return {p[0], p[0], p[0], 255};
        case TextureFormat::RGB24: return {p[0], p[1], p[2], 255};
        case TextureFormat::RGBA32: return {p[0], p[1], p[2], p[3]};
    }
    return {};
}

// Writes outside the image are ignored. R8 keeps the red channel alone, not a brightness: (200,
// 50, 10) is stored as 200. ConvertTo inherits this, since it goes through GetPixel and SetPixel.
void Image::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = Row(y) + static_cast<size_t>(x) * Channels();
    p[0] = c.r;
    if (format_ == TextureFormat::R8) return;
    p[1] = c.g;
    p[2] = c.b;
    if (format_ == TextureFormat::RGBA32) p[3] = c.a;
}

void Image::Fill(Color32 c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

Image Image::ConvertTo(TextureFormat format) const {
    if (format == format_) return *this;
    Image out(width_, height_, format);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.SetPixel(x, y, GetPixel(x, y));
    return out;
}

void Image::FlipVertically() {
    const size_t stride = static_cast<size_t>(width_) * Channels();
    std::vector<uint8_t> tmp(stride);
    // Swaps row pairs from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, and the
    // middle row stays put.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = Row(y);
        uint8_t* b = Row(height_ - 1 - y);
        std::memcpy(tmp.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, tmp.data(), stride);
    }
}

Image ScaleNearest(const Image& src, int width, int height) {
    Image out(width, height, src.Format());
    if (src.Empty() || out.Empty()) return out;
    const int ch = src.Channels();
    for (int y = 0; y < height; ++y) {
        // Rounds down, so the result stays below src.Height() for every y below height. Going from
        // 2 rows to 5 picks 0, 0, 0, 1, 1. The product is taken in 64 bits because it can exceed
        // an int for large sizes.
        const int sy = static_cast<int>(static_cast<int64_t>(y) * src.Height() / height);
        const uint8_t* srow = src.Row(sy);
        uint8_t* drow = out.Row(y);
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>(static_cast<int64_t>(x) * src.Width() / width);
            std::memcpy(drow + static_cast<size_t>(x) * ch, srow + static_cast<size_t>(sx) * ch, ch);
        }
    }
    return out;
}

namespace {

// stb may hand over its output in several pieces, so each call adds to the vector passed as
// context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

std::vector<uint8_t> EncodeToPNG(const Image& image) {
    std::vector<uint8_t> out;
    if (image.Empty()) return out;
    Image top = image;
    top.FlipVertically();
    const int stride = image.Width() * image.Channels();
    if (!stbi_write_png_to_func(AppendBytes, &out, image.Width(), image.Height(), image.Channels(),
                                top.Data().data(), stride)) {
        gl::LogError("PNG encoding failed");
        // Pieces may already have been appended, and callers take an empty result as the sign of
        // failure.
        out.clear();
    }
    return out;
}

std::vector<uint8_t> EncodeToJPG(const Image& image, int quality) {
    std::vector<uint8_t> out;
    if (image.Empty()) return out;
    // JPEG has no alpha, so RGBA is reduced to RGB first. Alpha is dropped, not blended: a fully
    // transparent red pixel comes out solid red.
    Image top = image.Format() == TextureFormat::RGBA32 ? image.ConvertTo(TextureFormat::RGB24) : image;
    top.FlipVertically();
    if (!stbi_write_jpg_to_func(AppendBytes, &out, top.Width(), top.Height(), top.Channels(),
                                top.Data().data(), std::clamp(quality, 1, 100))) {
        gl::LogError("JPEG encoding failed");
        out.clear();
    }
    return out;
}

bool DecodeImage(std::span<const uint8_t> bytes, Image& out) {
    // stb takes the length as an int, so larger buffers are turned away before the casts below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        gl::LogError("image decode: no data");
        return false;
    }
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n)) {
        gl::LogError(std::string("image decode failed: ") + stbi_failure_reason());
        return false;
    }
    // The header is read first to choose the channel count. Grey with alpha (n = 2) has no
    // matching format and is widened to 4; 1 and 3 stay as they are.
    const int want = n == 1 ? 1 : n == 3 ? 3 : 4;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, want);
    if (!pixels) {
        gl::LogError(std::string("image decode failed: ") + stbi_failure_reason());
        return false;
    }
    const TextureFormat format = want == 1 ? TextureFormat::R8 : want == 3 ? TextureFormat::RGB24 : TextureFormat::RGBA32;
    Image img(w, h, format);
    // The copy length is w * h * want, the same as what stb returned, because the format was
    // derived from want and not from n.
    std::memcpy(img.Data().data(), pixels, img.Data().size());
    stbi_image_free(pixels);
    img.FlipVertically();
    // Assigned only at the end, so a failed decode leaves the caller's image as it was.
    out = std::move(img);
    return true;
}

bool SavePNG(const Image& image, const std::string& path) {
    // Encoding comes before the file is opened, so an empty image or failed encode does not
    // truncate an existing file.
    const std::vector<uint8_t> bytes = EncodeToPNG(image);
    if (bytes.empty()) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open as well, since writing to a stream that did not open leaves it in the
    // failed state.
    if (!f) {
        gl::LogError("could not write " + path);
        return false;
    }
    return true;
}

bool LoadImageFile(const std::string& path, Image& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        gl::LogError("could not open " + path);
        return false;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // yields no bytes, which DecodeImage rejects.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return DecodeImage(bytes, out);
}

}  // namespace engine
