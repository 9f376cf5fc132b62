#pragma once
// CPU-side pictures: 8-bit pixels, row 0 at the bottom (like GL and the game's rectangles).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TextureFormat { R8, RGB24, RGBA32 };

int ChannelCount(TextureFormat format);

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, TextureFormat format);  // zero-filled

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    int Channels() const { return ChannelCount(format_); }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }

    // Raw bytes, tightly packed rows, bottom row first.
    std::vector<uint8_t>& Data() { return data_; }
    const std::vector<uint8_t>& Data() const { return data_; }
    uint8_t* Row(int y) { return data_.data() + static_cast<size_t>(y) * width_ * Channels(); }
    const uint8_t* Row(int y) const { return data_.data() + static_cast<size_t>(y) * width_ * Channels(); }

    // An R8 pixel reads as grey (r, r, r, 255); RGB reads with alpha 255. Writing keeps the
    // channels the format has (R8 keeps red). Out-of-range coordinates read as clear and write nothing.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    void Fill(Color32 c);

    Bitmap ConvertTo(TextureFormat format) const;
    // Rows swapped top to bottom (for codecs, which store the top row first).
    void FlipVertically();

private:
    int width_ = 0, height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    std::vector<uint8_t> data_;
};

// Nearest-neighbour scaling: pixel (x, y) of the result takes the source pixel
// (x * W / width, y * H / height), rounded down.
Bitmap ScaleNearest(const Bitmap& src, int width, int height);

// Straight-alpha pictures sampled smoothly blend a shape's edge with the colour of the clear
// pixels beside it, which image writers leave black. This gives every fully clear RGBA pixel
// that touches a visible one the mean colour of its visible neighbours (alpha stays 0), so
// edges blend towards their own colour. Other formats are left as they are.
void BleedColourIntoClearPixels(Bitmap& image);

// Encoders return empty on failure (an empty picture included). JPEG has no alpha.
std::vector<uint8_t> EncodeToPNG(const Bitmap& image);
std::vector<uint8_t> EncodeToJPG(const Bitmap& image, int quality = 75);

// Decodes PNG or JPEG bytes (SDL2_image). Grey files give R8, files with alpha RGBA32, others RGB24.
// Returns false (and leaves `out` untouched) on damaged or unknown data, with a log line.
bool DecodeImage(std::span<const uint8_t> bytes, Bitmap& out);

// File helpers over the codecs; false with a log line on failure.
bool SavePNG(const Bitmap& image, const std::string& path);
bool LoadImageFile(const std::string& path, Bitmap& out);

}  // namespace engine
