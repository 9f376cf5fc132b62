/*
 * Checks an image's size from its header before any pixels are decoded. DecodeImageSurface first
 * runs ReadImageHeader, which recognises PNG or JPEG by the leading bytes, takes the size from
 * fixed PNG offsets or from ReadJpegSize's marker walk, and rejects sides outside 1 to
 * kMaxImageSide. The type it reports then picks the SDL2_image loader. Failures return false or
 * null with the reason in the error string.
 */
#include "engine/platform/ImageFile.h"

#include <cstring>

#include <SDL_image.h>

namespace engine {

namespace {
int BigEndian16(const uint8_t* p) { return p[0] << 8 | p[1]; }
uint32_t BigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

// Walks the markers as libjpeg does (bytes between segments are skipped) up to the
// first frame header.
bool ReadJpegSize(std::span<const uint8_t> b, ImageHeader& out) {
    // Starts past the two-byte start marker, which ReadImageHeader has already matched.
    size_t i = 2;
    while (i + 2 <= b.size()) {
        // 0xFF may be repeated as fill before a marker, so only one byte is skipped: FF FF C0 is
        // read as FF C0 on the next turn.
        if (b[i] != 0xFF || b[i + 1] == 0xFF) {
            ++i;
            continue;
        }
        const uint8_t marker = b[i + 1];
        i += 2;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return false;  // end or scan before any frame
        if (i + 2 > b.size()) return false;
        const size_t length = static_cast<size_t>(BigEndian16(&b[i]));
        // C4, C8 and CC fall inside the frame range but carry no picture size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // From i: two length bytes, one precision byte, two for height, two for width, seven
            // in all.
            if (i + 7 > b.size()) return false;
            out.height = BigEndian16(&b[i + 3]);
            out.width = BigEndian16(&b[i + 5]);
            return true;
        }
        // The length counts its own two bytes, so a smaller value is malformed.
        if (length < 2) return false;
        i += length;
    }
    return false;
}
}  // namespace

bool ReadImageHeader(std::span<const uint8_t> b, ImageHeader& out, std::string& error) {
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 24 && std::memcmp(b.data(), kPng, 8) == 0 && std::memcmp(&b[12], "IHDR", 4) == 0) {
        const uint32_t w = BigEndian32(&b[16]), h = BigEndian32(&b[20]);
        out.type = "PNG";
        // Clamped before the cast, since a width such as 0x80000000 would not fit an int.
        // Oversized values become 16385, which the range check below rejects and its message
        // reports.
        out.width = w > static_cast<uint32_t>(kMaxImageSide) ? kMaxImageSide + 1 : static_cast<int>(w);
        out.height = h > static_cast<uint32_t>(kMaxImageSide) ? kMaxImageSide + 1 : static_cast<int>(h);
    } else if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        out.type = "JPG";
        if (!ReadJpegSize(b, out)) {
            error = "cannot decode image: JPEG without a frame header";
            return false;
        }
    } else {
        error = "cannot decode image: not a PNG or JPEG file";
        return false;
    }
    if (out.width <= 0 || out.height <= 0 || out.width > kMaxImageSide || out.height > kMaxImageSide) {
        error = "cannot decode image: unsupported size " + std::to_string(out.width) + "x" + std::to_string(out.height);
        return false;
    }
    return true;
}

SDL_Surface* DecodeImageSurface(std::span<const uint8_t> bytes, std::string& error) {
    ImageHeader header;
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = "cannot decode image: file too large";
        return nullptr;
    }
    if (!ReadImageHeader(bytes, header, error)) return nullptr;
    // The format's own loader: IMG_LoadTyped_RW would still try every format it detects
    // (a JPEG holding "<svg" went to the SVG loader, which leaks).
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = std::string("cannot decode image: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Surface* s = std::strcmp(header.type, "PNG") == 0 ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // The loaders leave the stream open, so it is closed here whether or not decoding worked.
    SDL_RWclose(rw);
    if (!s) {
        error = std::string("cannot decode image: ") + IMG_GetError();
        return nullptr;
    }
    // The decoder parses the file on its own, so its result is held to the same limits.
    if (s->w <= 0 || s->h <= 0 || s->w > kMaxImageSide || s->h > kMaxImageSide) {
        error = "cannot decode image: unsupported size " + std::to_string(s->w) + "x" + std::to_string(s->h);
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace engine
