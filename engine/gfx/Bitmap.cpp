/*
 * Stores, converts, scales, encodes and decodes 8-bit pictures held bottom row first. Since image
 * files are written and read top row first, the encoders flip a copy and the decoder fills its
 * rows in reverse. Saving runs the PNG encoder and writes the bytes to a file; loading reads the
 * whole file into memory and hands it to the decoder, which picks the pixel format from the
 * picture itself. Failures come back as empty bytes or false.
 */
#include "engine/gfx/Bitmap.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/gfx/GL.h"
#include "engine/platform/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

// Encoding through stb_image_write, compiled privately into this file. Decoding goes through
// SDL2_image (libpng, libjpeg-turbo): pictures come from outside and need a hardened decoder.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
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

// Negative sizes become 0. data_ is declared after the sizes and so is initialised after them,
// which lets its length use the clamped values: 3 x 2 in RGB24 gives 18 bytes.
Bitmap::Bitmap(int width, int height, TextureFormat format)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      format_(format),
      data_(static_cast<size_t>(width_) * height_ * ChannelCount(format), 0) {}

Color32 Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = Row(y) + static_cast<size_t>(x) * Channels();
    switch (format_) {
        case TextureFormat::R8: return {p[0], p[0], p[0], 255};
        case TextureFormat::RGB24: return {p[0], p[1], p[2], 255};
        case TextureFormat::RGBA32: return {p[0], p[1], p[2], p[3]};
    }
    return {};
}

void Bitmap::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = Row(y) + static_cast<size_t>(x) * Channels();
    p[0] = c.r;
    if (format_ == TextureFormat::R8) return;
    p[1] = c.g;
    p[2] = c.b;
    if (format_ == TextureFormat::RGBA32) p[3] = c.a;
}

void Bitmap::Fill(Color32 c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

// Goes through Color32, so R8 output keeps just the red channel, with no brightness weighting:
// (200, 10, 30, 128) becomes 200, and converting that back to RGBA32 gives (200, 200, 200, 255).
Bitmap Bitmap::ConvertTo(TextureFormat format) const {
    if (format == format_) return *this;
    Bitmap out(width_, height_, format);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.SetPixel(x, y, GetPixel(x, y));
    return out;
}

void Bitmap::FlipVertically() {
    const size_t stride = static_cast<size_t>(width_) * Channels();
    std::vector<uint8_t> tmp(stride);
    // Stops at half the height so that no pair is swapped back; with 5 rows, 0 and 4 then 1 and 3
    // change places and row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = Row(y);
        uint8_t* b = Row(height_ - 1 - y);
        std::memcpy(tmp.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, tmp.data(), stride);
    }
}

Bitmap ScaleNearest(const Bitmap& src, int width, int height) {
    Bitmap out(width, height, src.Format());
    if (src.Empty() || out.Empty()) return out;
    const int ch = src.Channels();
    for (int y = 0; y < height; ++y) {
        // Multiplied in 64 bits before dividing, so large sizes don't overflow int. Going from 3
        // rows to 5, rows 0 to 4 take source rows 0, 0, 1, 1, 2, and sy stays below the source
        // height.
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

// Write callback for the stb encoders, which may deliver the output in several pieces; context is
// the vector that collects them.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

std::vector<uint8_t> EncodeToPNG(const Bitmap& image) {
    std::vector<uint8_t> out;
    if (image.Empty()) return out;
    Bitmap top = image;
    top.FlipVertically();
    const int stride = image.Width() * image.Channels();
    if (!stbi_write_png_to_func(AppendBytes, &out, image.Width(), image.Height(), image.Channels(), top.Data().data(),
                                stride)) {
        gl::LogError("PNG encoding failed");
        // Drops anything already appended, because callers take an empty result as failure.
        out.clear();
    }
    return out;
}

std::vector<uint8_t> EncodeToJPG(const Bitmap& image, int quality) {
    std::vector<uint8_t> out;
    if (image.Empty()) return out;
    // RGBA32 loses its alpha here without blending, so clear pixels show whatever colour they
    // hold.
    Bitmap top = image.Format() == TextureFormat::RGBA32 ? image.ConvertTo(TextureFormat::RGB24) : image;
    top.FlipVertically();
    if (!stbi_write_jpg_to_func(AppendBytes, &out, top.Width(), top.Height(), top.Channels(), top.Data().data(),
                                std::clamp(quality, 1, 100))) {
        gl::LogError("JPEG encoding failed");
        out.clear();
    }
    return out;
}

void BleedColourIntoClearPixels(Bitmap& image) {
    if (image.Format() != TextureFormat::RGBA32 || image.Empty()) return;
    const int w = image.Width(), h = image.Height();
    const std::vector<uint8_t> src = image.Data();  // neighbours are read before any change
    auto at = [&](int x, int y) { return src.data() + (static_cast<size_t>(y) * w + x) * 4; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (at(x, y)[3] != 0) continue;
            int sum[3] = {0, 0, 0}, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || at(nx, ny)[3] == 0) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += at(nx, ny)[c];
                    ++n;
                }
            // With no visible neighbour the pixel keeps its colour. Colour thus reaches one pixel
            // beyond the shape, and a second call goes no further because alpha stays 0.
            if (n == 0) continue;
            uint8_t* p = image.Data().data() + (static_cast<size_t>(y) * w + x) * 4;
            // Adding n / 2 rounds to the nearest value: a sum of 500 over 3 neighbours gives 501 /
            // 3 = 167, where plain division would give 166.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
}

bool DecodeImage(std::span<const uint8_t> bytes, Bitmap& out) {
    std::string error;
    SDL_Surface* s = DecodeImageSurface(bytes, error);
    if (!s) {
        gl::LogError(error);
        return false;
    }
    // Grey files arrive as 8-bit pictures with a grey palette: keep them single-channel.
    const SDL_Palette* pal = s->format->palette;
    // A colour key makes some pixels clear, which R8 can't express, so such a picture becomes
    // RGBA32 even with a grey palette.
    bool grey = pal && !SDL_HasColorKey(s);
    bool alpha = SDL_ISPIXELFORMAT_ALPHA(s->format->format) || SDL_HasColorKey(s);
    if (pal)
        for (int i = 0; i < pal->ncolors; ++i) {
            const SDL_Color& c = pal->colors[i];
            grey = grey && c.r == c.g && c.g == c.b && c.a == 255;
            alpha = alpha || c.a != 255;
        }
    const TextureFormat format = grey ? TextureFormat::R8 : alpha ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    if (!conv) {
        gl::LogError(std::string("image decode failed: ") + SDL_GetError());
        return false;
    }
    Bitmap img(conv->w, conv->h, format);
    const int srcCh = alpha ? 4 : 3, ch = img.Channels();
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        // pitch can be larger than the packed row length, so rows are copied one at a time.
        const auto* src = static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch;
        uint8_t* dst = img.Row(conv->h - 1 - y);  // files store the top row first
        if (ch == srcCh) {
            std::memcpy(dst, src, static_cast<size_t>(conv->w) * ch);
        } else {
            // Reached only for R8 output from an RGB24 surface; red, green and blue are equal
            // there, so the first byte of each three is the grey value.
            for (int x = 0; x < conv->w; ++x) dst[x] = src[x * srcCh];
        }
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    // Assigned last so that every failure above leaves out as it was.
    out = std::move(img);
    return true;
}

bool SavePNG(const Bitmap& image, const std::string& path) {
    const std::vector<uint8_t> bytes = EncodeToPNG(image);
    if (bytes.empty()) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed open, since writing to an unopened stream sets its error state.
    if (!f) {
        gl::LogError("could not write " + path);
        return false;
    }
    return true;
}

bool LoadImageFile(const std::string& path, Bitmap& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        gl::LogError("could not open " + path);
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return DecodeImage(bytes, out);
}

}  // namespace engine
