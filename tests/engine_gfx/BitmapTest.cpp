// CPU pictures: codecs, nearest-neighbour scaling; camera conversions.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CoreLog.h"
#include "engine/gfx/CameraView.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/ImageFile.h"
#include "engine/platform/WebRequest.h"

using namespace engine;

namespace {
// Gives neighbouring pixels different values, so flipped, shifted or swapped data shows up in a
// comparison. Both sides must be at least 2, since the code divides by w - 1 and h - 1. The blue
// sum may pass 255 and wraps in the cast: at x + y = 64 it is 256 and becomes 0.
Bitmap Gradient(int w, int h, TextureFormat f) {
    Bitmap img(w, h, f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y,
                         {static_cast<uint8_t>(x * 255 / (w - 1)), static_cast<uint8_t>(y * 255 / (h - 1)),
                          static_cast<uint8_t>((x + y) * 4), static_cast<uint8_t>(255 - y * 3)});
    return img;
}
}  // namespace

// Compares raw bytes after encoding and decoding, for each of the three formats. Equal data also
// proves the row order, since a flip on one side only would move the gradient.
TEST(ImageCodec, PngRoundTripKeepsPixelsFormatAndOrientation) {
    for (TextureFormat f : {TextureFormat::RGBA32, TextureFormat::RGB24, TextureFormat::R8}) {
        SCOPED_TRACE(static_cast<int>(f));
        Bitmap src = Gradient(37, 21, f);  // odd width: rows are not 4-byte aligned
        std::vector<uint8_t> png = EncodeToPNG(src);
        ASSERT_GT(png.size(), 8u);
        // A PNG signature carries the letters PNG from its second byte on.
        EXPECT_EQ(png[1], 'P');
        Bitmap back;
        ASSERT_TRUE(DecodeImage(png, back));
        EXPECT_EQ(back.Format(), f);
        EXPECT_EQ(back.Width(), 37);
        EXPECT_EQ(back.Height(), 21);
        EXPECT_EQ(back.Data(), src.Data());
    }
}

// Files are stored top row first: another decoder sees our row 0 as the last row.
TEST(ImageCodec, PngFileRowsAreTopFirstForOtherDecoders) {
    Bitmap src(3, 2, TextureFormat::RGBA32);
    src.Fill({255, 0, 0, 255});                                        // bottom row red
    for (int x = 0; x < 3; ++x) src.SetPixel(x, 1, {0, 0, 255, 255});  // top row blue
    std::vector<uint8_t> png = EncodeToPNG(src);
    // The final 1 lets SDL_image close the memory stream. The stream reads from png directly, so
    // that vector has to live until the load returns.
    SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    ASSERT_NE(s, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    ASSERT_NE(rgba, nullptr);
    const auto* top = static_cast<const uint8_t*>(rgba->pixels);
    // Steps by pitch, not by width times four, because a surface may pad its rows.
    const auto* bottom = top + rgba->pitch;
    EXPECT_EQ(top[2], 255);     // first file row: blue
    EXPECT_EQ(bottom[0], 255);  // second: red
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
}

// JPEG is lossy and has no alpha channel, so the test allows a small error per colour channel,
// leaves alpha out and expects RGB24 back.
TEST(ImageCodec, JpegIsCloseAndDropsAlpha) {
    Bitmap src = Gradient(64, 48, TextureFormat::RGBA32);
    std::vector<uint8_t> jpg = EncodeToJPG(src, 95);
    Bitmap back;
    ASSERT_TRUE(DecodeImage(jpg, back));
    EXPECT_EQ(back.Format(), TextureFormat::RGB24);
    ASSERT_EQ(back.Width(), 64);
    ASSERT_EQ(back.Height(), 48);
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const Color32 a = src.GetPixel(x, y), b = back.GetPixel(x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_LE(worst, 12);
    // Green at y = 47 starts as 47 * 255 / 47 = 255 and would be near 0 if the rows came back
    // upside down.
    EXPECT_GT(back.GetPixel(0, 47).g, 200);  // top row stays on top
}

// The target starts with a known size and colour, so a decoder that resized or wrote to it before
// failing would be noticed. Half a file, arbitrary bytes and an empty buffer are tried in turn.
TEST(ImageCodec, DamagedDataFailsAndLeavesTheTargetAlone) {
    std::vector<uint8_t> png = EncodeToPNG(Gradient(16, 16, TextureFormat::RGB24));
    Bitmap keep(3, 3, TextureFormat::R8);
    keep.Fill({7, 7, 7, 255});
    const std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    const std::vector<uint8_t> garbage{1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const auto& bytes : {truncated, garbage, std::vector<uint8_t>{}}) {
        EXPECT_FALSE(DecodeImage(bytes, keep));
        EXPECT_EQ(keep.Width(), 3);
        EXPECT_EQ(keep.GetPixel(1, 1).r, 7);
    }
    EXPECT_EQ(Texture2D::FromEncoded(garbage), nullptr);
    EXPECT_TRUE(EncodeToPNG(Bitmap()).empty());
}

// Downloaded pictures may be damaged anywhere: decoding mutated files never crashes, and what it
// accepts is a consistent picture.
TEST(ImageCodec, MutatedFilesDecodeSafely) {
    const Bitmap src = Gradient(40, 30, TextureFormat::RGBA32);
    int errorLines = 0, failures = 0;
    SetCoreLogSink([&errorLines](CoreLogLevel level, std::string_view) { errorLines += level == CoreLogLevel::Error; });
    uint32_t seed = 99;
    // A generator with a fixed seed, so a failing round can be repeated. Unsigned arithmetic wraps
    // modulo 2^32 by definition. Replacement bytes come from the top 8 bits, as the low bits of
    // such a generator repeat quickly.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (const std::vector<uint8_t>& file : {EncodeToPNG(src), EncodeToJPG(src, 80)}) {
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> bytes = file;
            const int edits = 1 + static_cast<int>(next() % 8);
            for (int e = 0; e < edits; ++e) bytes[next() % bytes.size()] = static_cast<uint8_t>(next() >> 24);
            // A third of the rounds also lose their tail; the new length can be 0, which covers an
            // empty file too.
            if (round % 3 == 0) bytes.resize(next() % bytes.size());
            Bitmap out;
            if (DecodeImage(bytes, out)) {
                ASSERT_GT(out.Width(), 0);
                // The cast comes first so that the product is computed in size_t and not in int.
                ASSERT_EQ(out.Data().size(), static_cast<size_t>(out.Width()) * out.Height() * out.Channels());
            } else {
                ++failures;
            }
        }
    }
    // The sink holds a reference to the local errorLines, so it has to be removed before the
    // function ends.
    SetCoreLogSink({});
    // Guards the test itself: of 600 mutated files enough must be refused for the count of log
    // lines to mean anything.
    EXPECT_GT(failures, 100);
    EXPECT_EQ(errorLines, failures);  // one log line per refused file
}

// The size comes from the header before decoding: a header that claims a huge picture is
// refused instead of making the decoder allocate it (a forged BMP asked for 3.4 GB).
TEST(ImageCodec, HeadersClaimingHugePicturesAreRefusedBeforeDecoding) {
    const Bitmap src = Gradient(20, 10, TextureFormat::RGB24);
    const std::vector<uint8_t> png = EncodeToPNG(src), jpg = EncodeToJPG(src, 80);
    for (const auto& file : {png, jpg}) {
        ImageHeader h;
        std::string error;
        ASSERT_TRUE(ReadImageHeader(file, h, error)) << error;
        EXPECT_EQ(h.width, 20);
        EXPECT_EQ(h.height, 10);
    }
    std::vector<uint8_t> hugePng = png;
    // The width is a big-endian number after the 8-byte signature, the 4-byte chunk length and the
    // 4-byte chunk type, so byte 16 is its highest byte. The chunk checksum is left as it was, yet
    // the expected message is about the size.
    hugePng[16] = 0x7f;  // width 0x7f000014
    std::vector<uint8_t> hugeJpg = jpg;
    // Looks for the baseline frame marker FF C0, starting behind the two-byte start marker. The
    // bound i + 9 keeps the bytes written below inside the file.
    for (size_t i = 2; i + 9 < hugeJpg.size(); ++i)
        if (hugeJpg[i] == 0xFF && hugeJpg[i + 1] == 0xC0) {
            // After the marker come two length bytes and one precision byte, so offsets 5 to 8
            // hold height and width, two bytes each. All ones makes both 65535.
            std::fill(hugeJpg.begin() + static_cast<std::ptrdiff_t>(i) + 5,
                      hugeJpg.begin() + static_cast<std::ptrdiff_t>(i) + 9, 0xFF);
            break;
        }
    const std::vector<uint8_t> bmp = {'B', 'M', 0x4e, 0,    0,    0, 0,    0, 0,    0, 0x36, 0,
                                      0,   0,   0x28, 0,    0,    0, 0x02, 0, 0,    0, 'P',  '7',
                                      ' ', '3', 0x33, 0x32, 0x02, 0, 0,    0, 0x01, 0, 0x18, 0};
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* logPart;
    } cases[] = {
        {"png", hugePng, "unsupported size 16385x10"},
        {"jpeg", hugeJpg, "unsupported size 65535x65535"},
        {"bmp", bmp, "not a PNG or JPEG"},
    };
    // Runs both forms of DecodeImage on the same bytes: one reports through the log, the other
    // through an error string, and both must carry the same reason.
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        SetCoreLogSink([&lines](CoreLogLevel, std::string_view m) { lines.emplace_back(m); });
        Bitmap out;
        EXPECT_FALSE(DecodeImage(c.bytes, out)) << c.what;
        // Removed before the ASSERT below, which may leave the function while the sink still
        // refers to the local lines.
        SetCoreLogSink({});
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find(c.logPart), std::string::npos) << c.what << ": " << lines[0];
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(DecodeImage(c.bytes, image, error)) << c.what;
        EXPECT_NE(error.find(c.logPart), std::string::npos) << c.what << ": " << error;
    }
}

// Red and green store the source coordinates, so an output pixel tells where it was taken from.
// The scale shrinks x and enlarges y: x = 63 reads 63 * 100 / 64 = 98, and y = 1 still reads row
// 0.
TEST(ImageScale, NearestNeighbourTakesFlooredSourcePixel) {
    Bitmap src(100, 50, TextureFormat::RGB24);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) src.SetPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255});
    Bitmap out = ScaleNearest(src, 64, 64);
    ASSERT_EQ(out.Width(), 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Color32 c = out.GetPixel(x, y);
            ASSERT_EQ(c.r, x * 100 / 64) << x;
            ASSERT_EQ(c.g, y * 50 / 64) << y;
        }
    // An empty source still gives a picture of the requested size, filled with zeros at four bytes
    // per pixel: 4 * 4 * 4 = 64 bytes.
    EXPECT_TRUE(ScaleNearest(Bitmap(), 4, 4).Data() == std::vector<uint8_t>(4 * 4 * 4, 0));
}

// The orthographic size is half the visible height, so 960 pixels cover 24 units, or 40 pixels per
// unit. For the point (4.375, 8) that is 270 + 3.375 * 40 = 405 and 480 + 6 * 40 = 720.
TEST(CameraMath, WorldScreenViewportConversions) {
    CameraView cam;
    cam.orthographicSize = 12;
    cam.position = {1, 2, -10};
    const Vector2 screen{540, 960};  // half width 12 * 540 / 960 = 6.75
    struct Case {
        Vector3 world, wantScreen;
    };
    for (Case c : {Case{{1, 2, 0}, {270, 480, 10}}, Case{{7.75f, 14, 0}, {540, 960, 10}},
                   Case{{-5.75f, -10, 5}, {0, 0, 15}}, Case{{4.375f, 8, 0}, {405, 720, 10}}}) {
        const Vector3 s = cam.WorldToScreenPoint(c.world, screen);
        EXPECT_NEAR(s.x, c.wantScreen.x, 1e-3);
        EXPECT_NEAR(s.y, c.wantScreen.y, 1e-3);
        EXPECT_NEAR(s.z, c.wantScreen.z, 1e-4);
        // The z of a screen point is its distance from the camera plane, for example 5 - (-10) =
        // 15, and the way back needs it to restore the world z.
        const Vector3 w = cam.ScreenToWorldPoint(s, screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
        EXPECT_NEAR(w.z, c.world.z, 1e-4);
    }
    // 7.75 is the camera's x plus the half width 6.75, so the point lies on the right edge; its y
    // equals the camera's, which is the middle.
    const Vector3 v = cam.WorldToViewportPoint({7.75f, 2, 0}, screen);
    EXPECT_NEAR(v.x, 1, 1e-5);
    EXPECT_NEAR(v.y, 0.5, 1e-5);

    // A viewport on the right half: the same view squeezed into pixels 270..540.
    cam.rect = {0.5f, 0, 0.5f, 1};
    // The camera's own x maps to the middle of the viewport: 270 + 270 / 2 = 405.
    EXPECT_NEAR(cam.WorldToScreenPoint({1, 2, 0}, screen).x, 405, 1e-3);
    // Back to the full area, so that the conversions for the target image below are not offset by
    // the viewport.
    cam.rect = {0, 0, 1, 1};

    // A camera with a target image converts in that image's pixels.
    cam.targetTexture = RenderTexture::Create(768, 768);
    cam.position = {0, 0, -10};
    EXPECT_EQ(cam.TargetSize(), (Vector2{768, 768}));
    const Vector3 t = cam.WorldToScreenPoint({1, 1, 0});  // 768 / 24 = 32 pixels per unit
    EXPECT_NEAR(t.x, 384 + 32, 1e-3);
    EXPECT_NEAR(t.y, 384 + 32, 1e-3);
}
