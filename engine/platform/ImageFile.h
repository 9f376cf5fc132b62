#pragma once
// PNG and JPEG files through SDL2_image. The picture's size is read from the file's
// header before decoding, so a damaged or hostile header cannot make the decoder
// allocate more than a kMaxImageSide square.
#include <cstdint>
#include <span>
#include <string>

struct SDL_Surface;

namespace engine {

constexpr int kMaxImageSide = 16384;

struct ImageHeader {
    const char* type = "";  // "PNG" or "JPG" (SDL2_image's type names)
    int width = 0;
    int height = 0;
};

// False (with `error` set) for anything but a PNG or JPEG with a frame header.
bool ReadImageHeader(std::span<const uint8_t> bytes, ImageHeader& out, std::string& error);
// The decoded picture (free it with SDL_FreeSurface), or null with `error` set.
SDL_Surface* DecodeImageSurface(std::span<const uint8_t> bytes, std::string& error);

}  // namespace engine
