// Picture files with straight alpha keep their edges clean when drawn scaled: the clear
// pixels beside a shape carry no colour of their own (PNG writers leave them black) into
// the shape's edge.
#include <filesystem>

#include "GfxFixture.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"

using namespace engine;
using gfxtest::GfxTest;

TEST_F(GfxTest, AScaledPictureFileHasNoDarkFringe) {
    // An opaque white square in the middle of clear black, as an exported shape is.
    Bitmap shape(8, 8, TextureFormat::RGBA32);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) shape.SetPixel(x, y, {255, 255, 255, 255});
    const auto dir = std::filesystem::temp_directory_path() / "mw_picture_edges";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(SavePNG(shape, (dir / "edge_square.png").string()));
    GfxAssets::AddTextureFolder(dir.string());
    auto tex = GfxAssets::LoadTexture("edge_square");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->GetBitmap().GetPixel(0, 0).a, 0) << "clear stays clear";

    // Eight times its size, smoothly sampled, over white: the edge blends white into white.
    auto sprite = Sprite::Create(tex, 1.0f / 8);
    auto rt = RenderTexture::Create(64, 64);
    CameraView cam = PixelCamera(rt, CameraClearFlags::SolidColor, Color::White());
    DrawItem it;
    it.mesh = sprite->GetMesh();
    it.mainTexture = tex;
    it.world = Matrix4x4::TRS({32, 32, 0}, 0, {1, 1, 1});
    dev->GetRenderSystem().Submit(it);
    dev->GetRenderSystem().RenderCamera(cam);
    Bitmap img = rt->ReadBitmap();
    int darkest = 255;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) darkest = std::min<int>(darkest, img.GetPixel(x, y).r);
    EXPECT_GE(darkest, 250) << "a grey ring around the shape";
    std::filesystem::remove_all(dir);
}
