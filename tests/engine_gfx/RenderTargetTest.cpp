// Off-screen images: read-back orientation and clipping, blits, accumulation with depth-only clears.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "GfxFixture.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Graphics.h"

#include <SDL.h>
#include <unistd.h>

using namespace engine;
using gfxtest::GfxTest;
using gfxtest::Near;

namespace {
const Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};
}

TEST_F(GfxTest, DeviceIsGLES3Headless) {
    EXPECT_EQ(dev->GLVersion().rfind("OpenGL ES 3", 0), 0u) << dev->GLVersion();
    EXPECT_TRUE(dev->Headless());
    EXPECT_EQ(dev->ScreenTarget()->Width(), 540);
    EXPECT_EQ(dev->ScreenTarget()->Height(), 960);
}

// Bottom half red, top half blue: row 0 of every read-back is the bottom.
TEST_F(GfxTest, ReadBackIsBottomUpAndClipped) {
    auto rt = RenderTexture::Create(32, 32);
    CameraView cam = PixelCamera(rt);
    RenderSystem& r = dev->GetRenderSystem();
    r.Submit(Rect(0, 0, 32, 16, Solid({1, 0, 0, 1})));
    r.Submit(Rect(0, 16, 32, 32, Solid({0, 0, 1, 1})));
    r.RenderCamera(cam);

    Bitmap whole = rt->ReadBitmap();
    EXPECT_EQ(whole.GetPixel(5, 2), kRed);
    EXPECT_EQ(whole.GetPixel(5, 30), kBlue);

    // A strip across the boundary lands at the destination offset, bottom row first.
    Texture2D strip(8, 8, TextureFormat::RGB24);
    strip.EditBitmap().Fill({9, 9, 9, 255});
    ASSERT_TRUE(Graphics::ReadPixels(rt.get(), {0, 14, 32, 4}, strip, 2, 1));
    EXPECT_EQ(strip.GetPixel(2, 1), kRed);
    EXPECT_EQ(strip.GetPixel(2, 2), kRed);
    EXPECT_EQ(strip.GetPixel(2, 3), kBlue);
    EXPECT_EQ(strip.GetPixel(7, 4), kBlue);
    EXPECT_EQ(strip.GetPixel(2, 5), (Color32{9, 9, 9, 255}));  // above the copied rows
    EXPECT_EQ(strip.GetPixel(1, 1), (Color32{9, 9, 9, 255}));  // left of the destination

    // A rectangle reaching below and left of the source copies only the inside part, shifted.
    Texture2D edge(8, 8, TextureFormat::RGBA32);
    edge.EditBitmap().Fill({9, 9, 9, 255});
    ASSERT_TRUE(Graphics::ReadPixels(rt.get(), {-3, -2, 8, 8}, edge, 0, 0));
    EXPECT_EQ(edge.GetPixel(2, 1), (Color32{9, 9, 9, 255}));
    EXPECT_EQ(edge.GetPixel(3, 2), kRed);  // source (0, 0)
    EXPECT_FALSE(Graphics::ReadPixels(rt.get(), {40, 40, 8, 8}, edge, 0, 0));

    // The active read source is used by Texture2D::ReadPixels and restored by Graphics::ReadPixels.
    RenderTexture::SetActive(rt.get());
    Texture2D grey(4, 4, TextureFormat::R8);
    ASSERT_TRUE(grey.ReadPixels({0, 28, 4, 4}, 0, 0));
    EXPECT_EQ(grey.GetBitmap().Data()[0], 0);  // red channel of blue
    ASSERT_TRUE(grey.ReadPixels({0, 0, 4, 4}, 0, 0));
    EXPECT_EQ(grey.GetBitmap().Data()[0], 255);
    EXPECT_EQ(RenderTexture::Active(), rt.get());
}

// A CPU picture keeps its orientation on the GPU: blitting and reading it back gives it unchanged.
TEST_F(GfxTest, UploadedPictureRoundTripsThroughBlit) {
    Bitmap img(4, 4, TextureFormat::RGB24);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            img.SetPixel(x, y, {static_cast<uint8_t>(x * 60), static_cast<uint8_t>(y * 60), 7, 255});
    Texture2D tex(img);
    tex.SetFilterMode(FilterMode::Point);
    auto rt = RenderTexture::Create(4, 4, 0);
    ASSERT_TRUE(Graphics::Blit(tex, *rt));
    Bitmap back = rt->ReadBitmap();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(back.GetPixel(x, y), img.GetPixel(x, y)) << x << "," << y;

    // Single-channel pictures show as grey.
    Texture2D r8(1, 1, TextureFormat::R8);
    r8.SetPixel(0, 0, {100, 0, 0, 255});
    ASSERT_TRUE(Graphics::Blit(r8, *rt));
    EXPECT_TRUE(Near(rt->ReadBitmap().GetPixel(2, 2), {100, 100, 100, 255}, 0));
}

// A picture from a folder keeps only its GPU copy once drawn; reading it, or drawing it on a new
// context, decodes the file again; a picture changed through the object keeps its pixels.
TEST_F(GfxTest, FolderPicturesLetTheirPixelsGoAfterUploadAndGetThemBack) {
    const auto dir = std::filesystem::temp_directory_path() / ("mw_pics_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Bitmap img(4, 2, TextureFormat::RGBA32);
    img.Fill(kRed);
    img.SetPixel(3, 1, kBlue);
    ASSERT_TRUE(SavePNG(img, (dir / "pic.png").string()));
    GfxAssets::Clear();
    GfxAssets::AddTextureFolder(dir.string());
    auto tex = GfxAssets::LoadTexture("pic");
    ASSERT_TRUE(tex);
    EXPECT_TRUE(tex->HasCpuPixels()) << "nothing uploaded yet";
    tex->SetFilterMode(FilterMode::Point);
    auto rt = RenderTexture::Create(4, 2, 0);
    ASSERT_TRUE(Graphics::Blit(*tex, *rt));
    EXPECT_FALSE(tex->HasCpuPixels());
    EXPECT_EQ(tex->Width(), 4);
    EXPECT_EQ(tex->Height(), 2);
    EXPECT_EQ(rt->ReadBitmap().GetPixel(3, 1), kBlue) << "drawn from the GPU copy";
    EXPECT_EQ(tex->GetPixel(3, 1), kBlue) << "read back from the file";

    // Changed here: the change is the picture now, the file no longer.
    tex->SetPixel(0, 0, kWhite);
    ASSERT_TRUE(Graphics::Blit(*tex, *rt));
    EXPECT_TRUE(tex->HasCpuPixels());
    std::filesystem::remove(dir / "pic.png");
    EXPECT_EQ(tex->GetPixel(0, 0), kWhite);
    EXPECT_EQ(rt->ReadBitmap().GetPixel(0, 0), kWhite);
    GfxAssets::Clear();
    std::filesystem::remove_all(dir);
}

namespace {
// Bilinear sampling at pixel centres with clamped edges, like GL_LINEAR on a single level.
std::vector<float> CpuBilinear(const Bitmap& src, int dw, int dh, int channel) {
    std::vector<float> out(static_cast<size_t>(dw) * dh);
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, src.Width() - 1);
        y = std::clamp(y, 0, src.Height() - 1);
        return static_cast<float>(src.Row(y)[x * src.Channels() + channel]);
    };
    for (int j = 0; j < dh; ++j)
        for (int i = 0; i < dw; ++i) {
            const float sx = (i + 0.5f) * src.Width() / dw - 0.5f, sy = (j + 0.5f) * src.Height() / dh - 0.5f;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const float fx = sx - x0, fy = sy - y0;
            const float top = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
            const float bot = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
            out[static_cast<size_t>(j) * dw + i] = bot * (1 - fy) + top * fy;
        }
    return out;
}
}  // namespace

// The guess path: an RGB crop scaled to 64 x 64 on the GPU, then read back into one 8-bit channel.
TEST_F(GfxTest, ScaledCopyMatchesCpuBilinear) {
    for (int size : {768, 300, 50}) {
        SCOPED_TRACE(size);
        Bitmap src(size, size, TextureFormat::RGB24);
        uint32_t seed = 12345;
        for (auto& b : src.Data()) {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(seed >> 24);
        }
        Texture2D crop(src);
        auto predict = RenderTexture::Create(64, 64, 0);
        ASSERT_TRUE(Graphics::Blit(crop, *predict));
        Texture2D grey(64, 64, TextureFormat::R8);
        ASSERT_TRUE(Graphics::ReadPixels(predict.get(), {0, 0, 64, 64}, grey, 0, 0));
        const std::vector<float> want = CpuBilinear(src, 64, 64, 0);
        float worst = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                worst = std::max(worst, std::fabs(grey.GetBitmap().Row(y)[x] - want[static_cast<size_t>(y) * 64 + x]));
        EXPECT_LE(worst, 2.0f);
    }
}

// The recognition canvas: stamps drawn for one frame stay in an image whose camera clears depth only.
TEST_F(GfxTest, OneFrameStampsAccumulateOnlyWithDepthClear) {
    struct Case {
        CameraClearFlags clear;
        bool keeps;  // earlier frames survive
    };
    for (Case c : {Case{CameraClearFlags::Depth, true}, Case{CameraClearFlags::Nothing, true},
                   Case{CameraClearFlags::SolidColor, false}}) {
        SCOPED_TRACE(static_cast<int>(c.clear));
        auto canvas = RenderTexture::Create(64, 64);
        ASSERT_TRUE(Graphics::Blit(dev->WhiteTexture(), *canvas));  // the blank canvas
        CameraView cam = PixelCamera(canvas, c.clear, Color::White());
        RenderSystem& r = dev->GetRenderSystem();
        r.AddCamera(&cam);
        auto brush = Material::Create(ShaderNames::Brush);
        brush->SetColor({0, 0, 0, 1});
        auto disc = Mesh::Disc(4, 24);
        Graphics::DrawMesh(disc, Matrix4x4::TRS({16, 16, 0}, 0, {1, 1, 1}), brush);
        r.RenderFrame();
        Graphics::DrawMesh(disc, Matrix4x4::TRS({48, 48, 0}, 0, {1, 1, 1}), brush);
        r.RenderFrame();
        Bitmap img = canvas->ReadBitmap();
        EXPECT_EQ(img.GetPixel(48, 48), kBlack);
        EXPECT_EQ(img.GetPixel(16, 16), c.keeps ? kBlack : kWhite);
        EXPECT_EQ(img.GetPixel(32, 32), kWhite);
        EXPECT_EQ(img.GetPixel(16, 21), kWhite);  // just outside the disc
        r.RenderFrame();                          // a frame without stamps: the stamps were for one frame only
        r.RemoveCamera(&cam);
        img = canvas->ReadBitmap();
        EXPECT_EQ(img.GetPixel(48, 48), c.keeps ? kBlack : kWhite);
    }
}

// With HAS_MASK the brush takes its shape from the mask texture's alpha; without it, from the mesh.
TEST_F(GfxTest, BrushMaskShapesTheStamp) {
    Bitmap mask(8, 8, TextureFormat::RGBA32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool in = std::hypot(x - 3.5f, y - 3.5f) < 3.5f;
            mask.SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(in ? 255 : 0)});
        }
    auto maskTex = std::make_shared<Texture2D>(mask);
    maskTex->SetFilterMode(FilterMode::Point);
    for (bool hasMask : {true, false}) {
        SCOPED_TRACE(hasMask);
        auto canvas = RenderTexture::Create(32, 32);
        CameraView cam = PixelCamera(canvas, CameraClearFlags::SolidColor, Color::White());
        auto brush = Material::Create(ShaderNames::Brush);
        brush->SetMainTexture(maskTex);
        brush->SetColor({0, 1, 0, 1});
        if (hasMask) brush->EnableKeyword("HAS_MASK");
        dev->GetRenderSystem().Submit(Rect(0, 0, 32, 32, brush));
        dev->GetRenderSystem().RenderCamera(cam);
        Bitmap img = canvas->ReadBitmap();
        EXPECT_EQ(img.GetPixel(16, 16), (Color32{0, 255, 0, 255}));
        EXPECT_EQ(img.GetPixel(1, 1), hasMask ? kWhite : (Color32{0, 255, 0, 255}));
    }
}

// The display shows the canvas, except where it holds the mask colour: there the brush texture,
// tiled in world space.
TEST_F(GfxTest, CanvasDisplayReplacesMaskColourWithBrushTexture) {
    auto canvas = RenderTexture::Create(16, 16);
    {
        CameraView cam = PixelCamera(canvas);
        dev->GetRenderSystem().Submit(Rect(0, 0, 8, 16, Solid({0, 1, 0, 1})));   // mask colour on the left
        dev->GetRenderSystem().Submit(Rect(8, 0, 16, 16, Solid({1, 0, 0, 1})));  // red on the right
        dev->GetRenderSystem().RenderCamera(cam);
        dev->GetRenderSystem().EndFrame();
    }
    canvas->SetFilterMode(FilterMode::Point);
    // 2 x 2 checker, each cell 2 world units once scaled by 0.25.
    Bitmap checker(2, 2, TextureFormat::RGBA32);
    checker.SetPixel(0, 0, kBlue);
    checker.SetPixel(1, 1, kBlue);
    checker.SetPixel(1, 0, kWhite);
    checker.SetPixel(0, 1, kWhite);
    auto brushTex = std::make_shared<Texture2D>(checker);
    brushTex->SetFilterMode(FilterMode::Point);

    auto display = Material::Create(ShaderNames::CanvasDisplay);
    display->SetMainTexture(canvas);
    display->SetTexture("_BrushTex", brushTex);
    display->SetVector("_BrushTex_ST", {0.25f, 0.25f, 0, 0});
    auto out = RenderTexture::Create(16, 16);
    CameraView cam = PixelCamera(out);
    auto show = [&] {
        dev->GetRenderSystem().Submit(Rect(0, 0, 16, 16, display));
        dev->GetRenderSystem().RenderCamera(cam);
        dev->GetRenderSystem().EndFrame();
        return out->ReadBitmap();
    };
    Bitmap img = show();
    EXPECT_EQ(img.GetPixel(1, 1), kBlue);   // world 1.5 -> cell 0
    EXPECT_EQ(img.GetPixel(3, 1), kWhite);  // world 3.5 -> cell 1
    EXPECT_EQ(img.GetPixel(5, 1), kBlue);   // repeats every 4 units
    EXPECT_EQ(img.GetPixel(1, 3), kWhite);
    EXPECT_EQ(img.GetPixel(12, 5), kRed);  // not the mask colour: the canvas itself

    display->SetColor("_MaskColor", {1, 0, 0, 1});
    img = show();
    EXPECT_EQ(img.GetPixel(1, 1), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(img.GetPixel(11, 1), kWhite);  // world 11.5 -> cell 1
}

TEST_F(GfxTest, ScreenshotWritesTheFrameAsPng) {
    CameraView cam;
    cam.orthographicSize = 12;
    cam.position = {0, 0, -10};
    cam.backgroundColor = {0, 0, 1, 1};
    dev->GetRenderSystem().Submit(Rect(-100, -100, 100, 0, Solid({1, 0, 0, 1})));  // lower half of the screen
    dev->GetRenderSystem().RenderCamera(cam);
    dev->Present();
    const std::string path = ::testing::TempDir() + "gfx_shot.png";
    ASSERT_TRUE(dev->SaveScreenshot(path));
    Bitmap shot;
    ASSERT_TRUE(LoadImageFile(path, shot));
    EXPECT_EQ(shot.Width(), 540);
    EXPECT_EQ(shot.Height(), 960);
    EXPECT_EQ(shot.GetPixel(270, 100), kRed);
    EXPECT_EQ(shot.GetPixel(270, 900), kBlue);
}

// A window wider than the portrait screen shows it centred between bars; window points map back.
TEST_F(GfxTest, LetterboxedWindowMapsPointsToTheScreen) {
    SDL_SetWindowSize(dev->Window(), 1080, 960);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(dev->Window(), &w, &h);
    ASSERT_EQ(w, 1080) << "the window did not resize";
    const engine::Rect c = dev->ContentRect();
    EXPECT_EQ(c, (engine::Rect{270, 0, 540, 960}));
    const Vector2 topLeft = dev->WindowToScreen({270, 0});
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 960, 1e-3);
    const Vector2 mid = dev->NormalisedWindowToScreen({0.5f, 0.75f});
    EXPECT_NEAR(mid.x, 270, 1e-3);
    EXPECT_NEAR(mid.y, 240, 1e-3);
    SDL_SetWindowSize(dev->Window(), 540, 960);
}
