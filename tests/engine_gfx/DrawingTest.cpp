// Polylines, sorting, culling, camera order and the material shaders, checked on rendered pixels.
#include <cmath>

#include "GfxFixture.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Polyline.h"
#include "engine/gfx/SortingLayer.h"
#include "engine/gfx/Sprite.h"

using namespace engine;
using gfxtest::GfxTest;
using gfxtest::Near;

namespace {
const Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

DrawItem LineItem(const Polyline& line) {
    DrawItem it;
    it.mesh = std::make_shared<Mesh>();
    line.BuildMesh(*it.mesh);
    return it;
}

bool Covered(const Bitmap& img, int x, int y) { return img.GetPixel(x, y) != kBlack; }
}  // namespace

// An L-shaped stroke 8 units wide with a round corner covers its path and the rounded outer corner only.
TEST_F(GfxTest, PolylineCoversItsPathAndNothingElse) {
    auto rt = RenderTexture::Create(64, 64);
    CameraView cam = PixelCamera(rt);
    Polyline line;
    line.positions = {{10, 10, 0}, {50, 10, 0}, {50, 50, 0}};
    line.SetWidth(8, 8);
    line.numCornerVertices = 8;
    auto render = [&] {
        dev->GetRenderSystem().EndFrame();
        dev->GetRenderSystem().Submit(LineItem(line));
        dev->GetRenderSystem().RenderCamera(cam);
        return rt->ReadBitmap();
    };
    Bitmap img = render();
    struct P {
        int x, y;
        bool on;
    };
    // Pixel centres are at +0.5; the stroke spans y 6..14 along the bottom and x 46..54 up the side.
    for (P p : {P{30, 10, true}, P{30, 13, true}, P{30, 6, true}, P{30, 14, false}, P{30, 5, false}, P{50, 30, true},
                P{46, 30, true}, P{54, 30, false}, P{45, 30, false},
                P{52, 7, true},                     // inside the round outer corner, outside a bevel
                P{53, 6, false},                    // beyond the round corner
                P{8, 10, false}, P{50, 51, false},  // flat ends
                P{30, 30, false}, P{40, 20, false}}) {
        EXPECT_EQ(Covered(img, p.x, p.y), p.on) << p.x << "," << p.y;
    }

    // Without corner vertices the join is cut straight across; cap vertices round the ends.
    line.numCornerVertices = 0;
    line.numCapVertices = 6;
    img = render();
    EXPECT_FALSE(Covered(img, 52, 7));
    EXPECT_TRUE(Covered(img, 51, 8));   // inside the bevel triangle
    EXPECT_TRUE(Covered(img, 8, 10));   // round cap behind the start
    EXPECT_TRUE(Covered(img, 50, 52));  // and past the end
    EXPECT_FALSE(Covered(img, 5, 10));
}

// Width follows the curve along the length; colour runs from start to end.
TEST_F(GfxTest, PolylineWidthCurveAndGradient) {
    auto rt = RenderTexture::Create(64, 64);
    CameraView cam = PixelCamera(rt);
    Polyline line;
    line.positions = {{4, 32, 0}, {34, 32, 0}, {60, 32, 0}};
    line.widthCurve = WidthCurve({{0, 2}, {1, 14}});
    line.startColor = {1, 0, 0, 1};
    line.endColor = {0, 0, 1, 1};
    dev->GetRenderSystem().Submit(LineItem(line));
    dev->GetRenderSystem().RenderCamera(cam);
    Bitmap img = rt->ReadBitmap();
    // half width at x = 8.5: (2 + 12 * 4.5/56) / 2 = 1.5; at x = 56.5: (2 + 12 * 52.5/56) / 2 = 6.6
    EXPECT_TRUE(Covered(img, 8, 32));
    EXPECT_FALSE(Covered(img, 8, 36));
    EXPECT_TRUE(Covered(img, 56, 36));
    EXPECT_TRUE(Covered(img, 56, 37));
    EXPECT_FALSE(Covered(img, 56, 40));
    const Color32 near = img.GetPixel(5, 32), far = img.GetPixel(58, 32), mid = img.GetPixel(32, 32);
    EXPECT_GT(near.r, 240);
    EXPECT_LT(near.b, 15);
    EXPECT_GT(far.b, 240);
    EXPECT_TRUE(Near(mid, {128, 0, 128, 255}, 8));
}

TEST(PolylineGeometry, UVsWidthCurveAndDegenerateInput) {
    Polyline line;
    line.positions = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
    Mesh m;
    for (auto mode : {LineTextureMode::Stretch, LineTextureMode::Tile}) {
        line.textureMode = mode;
        line.BuildMesh(m);
        float maxU = 0;
        for (Vector2 uv : m.UVs()) maxU = std::max(maxU, uv.x);
        EXPECT_FLOAT_EQ(maxU, mode == LineTextureMode::Stretch ? 1.0f : 7.0f);
    }
    // One point, or repeats of one point, draw nothing; repeated points inside a line are ignored.
    line.positions = {{1, 1, 0}, {1, 1, 0}};
    line.BuildMesh(m);
    EXPECT_TRUE(m.Indices().empty());
    line.positions = {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {4, 0, 0}};
    line.SetWidth(2, 2);
    line.BuildMesh(m);
    EXPECT_FALSE(m.Indices().empty());
    for (const Vector3& v : m.Vertices()) EXPECT_LE(std::fabs(v.y), 1.0f + 1e-5f);

    WidthCurve c({{1, 3}, {0, 1}, {0.5f, 5}});  // unsorted keys
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(0.75f), 4);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 3);
    EXPECT_FLOAT_EQ(WidthCurve().Evaluate(0.3f), 1);
}

// Sorting layer first, then order in layer, then submission; the camera skips layers outside its mask.
TEST_F(GfxTest, SortingAndCullingMask) {
    SortingLayer::SetLayers({"Background", "Default", "LineRender"});
    const int lineLayer = SortingLayer::NameToID("LineRender");
    const int back = SortingLayer::NameToID("Background");
    EXPECT_EQ(SortingLayer::NameToID("NoSuchLayer"), 0);
    auto rt = RenderTexture::Create(8, 8);
    CameraView cam = PixelCamera(rt);
    auto draw = [&](std::vector<DrawItem> items) {
        RenderSystem& r = dev->GetRenderSystem();
        r.EndFrame();
        for (auto& it : items) r.Submit(it);
        r.RenderCamera(cam);
        return rt->ReadBitmap().GetPixel(4, 4);
    };
    DrawItem red = Rect(0, 0, 8, 8, Solid({1, 0, 0, 1}));
    DrawItem blue = Rect(0, 0, 8, 8, Solid({0, 0, 1, 1}));

    red.sortingLayer = lineLayer;
    blue.sortingOrder = 100;
    EXPECT_EQ(draw({red, blue}), kRed);  // later layer wins over a higher order
    red.sortingLayer = back;
    EXPECT_EQ(draw({red, blue}), kBlue);
    red.sortingLayer = blue.sortingLayer = 0;
    red.sortingOrder = 5;
    blue.sortingOrder = 4;
    EXPECT_EQ(draw({red, blue}), kRed);
    blue.sortingOrder = 5;
    EXPECT_EQ(draw({red, blue}), kBlue);  // ties keep submission order

    // A clip rectangle limits one item only.
    {
        DrawItem clippedBlue = blue;
        clippedBlue.clipRect = engine::Rect{0, 0, 4, 8};
        dev->GetRenderSystem().EndFrame();
        dev->GetRenderSystem().Submit(clippedBlue);
        dev->GetRenderSystem().Submit(Rect(6, 0, 8, 8, Solid({0, 1, 0, 1})));
        dev->GetRenderSystem().RenderCamera(cam);
        Bitmap img = rt->ReadBitmap();
        EXPECT_EQ(img.GetPixel(3, 4), kBlue);
        EXPECT_EQ(img.GetPixel(4, 4), kBlack);
        EXPECT_EQ(img.GetPixel(7, 4), (Color32{0, 255, 0, 255}));
    }
    blue.layer = 3;
    cam.cullingMask = ~(1u << 3);
    EXPECT_EQ(draw({red, blue}), kRed);
    cam.cullingMask = 1u << 3;
    EXPECT_EQ(draw({red, blue}), kBlue);
    SortingLayer::SetLayers({"Default"});
}

// Cameras render by depth: a later camera over the same image draws on top, and its viewport limits it.
TEST_F(GfxTest, CamerasRenderInDepthOrderWithinTheirViewport) {
    auto rt = RenderTexture::Create(16, 16);
    CameraView under = PixelCamera(rt, CameraClearFlags::SolidColor, {0, 0, 1, 1});
    CameraView over = PixelCamera(rt, CameraClearFlags::Depth);
    over.rect = {0.5f, 0, 0.5f, 1};  // right half only
    over.orthographicSize = 8;
    over.position = {4, 8, -10};  // its 8-unit-wide view maps onto the right half
    under.depth = 0;
    over.depth = 1;
    auto red = Solid({1, 0, 0, 1});
    under.cullingMask = 1u << 0;
    over.cullingMask = 1u << 1;
    DrawItem it = Rect(0, 0, 100, 100, red);
    it.layer = 1;
    dev->GetRenderSystem().Submit(it);
    dev->GetRenderSystem().RenderCameras({&over, &under});
    Bitmap img = rt->ReadBitmap();
    EXPECT_EQ(img.GetPixel(3, 8), kBlue);
    EXPECT_EQ(img.GetPixel(12, 8), kRed);
}

TEST_F(GfxTest, SpriteQuadUsesRectPivotAndPixelsPerUnit) {
    Bitmap atlas(4, 2, TextureFormat::RGBA32);
    atlas.Fill(kBlue);
    for (int y = 0; y < 2; ++y) atlas.SetPixel(3, y, kRed);  // the sprite: column 3
    auto tex = std::make_shared<Texture2D>(atlas);
    tex->SetFilterMode(FilterMode::Point);
    auto sprite = Sprite::Create(tex, {3, 0, 1, 2}, {0, 0}, 0.25f);  // 4 x 8 world units, pivot bottom-left
    auto rt = RenderTexture::Create(16, 16);
    CameraView cam = PixelCamera(rt);
    DrawItem it;
    it.mesh = sprite->GetMesh();
    it.mainTexture = sprite->texture();
    it.world = Matrix4x4::TRS({2, 3, 0}, 0, {1, 1, 1});
    dev->GetRenderSystem().Submit(it);
    dev->GetRenderSystem().RenderCamera(cam);
    Bitmap img = rt->ReadBitmap();
    EXPECT_EQ(img.GetPixel(2, 3), kRed);
    EXPECT_EQ(img.GetPixel(5, 10), kRed);
    EXPECT_EQ(img.GetPixel(6, 10), kBlack);
    EXPECT_EQ(img.GetPixel(2, 11), kBlack);
    EXPECT_EQ(img.GetPixel(1, 3), kBlack);
}

// Each material shader on a full quad: the colour it gives for set property values.
TEST_F(GfxTest, MaterialShadersTable) {
    Bitmap quad(2, 2, TextureFormat::RGBA32);  // four cells, top-right green
    quad.SetPixel(0, 0, kRed);
    quad.SetPixel(1, 0, kBlue);
    quad.SetPixel(0, 1, {255, 255, 255, 255});
    quad.SetPixel(1, 1, {0, 255, 0, 255});
    auto cells = std::make_shared<Texture2D>(quad);
    cells->SetFilterMode(FilterMode::Point);
    auto red = Texture2D::Solid(kRed);
    auto pattern = Texture2D::Solid({128, 255, 64, 255});

    struct Case {
        const char* name;
        std::shared_ptr<Material> material;
        Color32 want;
    };
    auto make = [](const char* shader) { return Material::Create(shader); };
    std::vector<Case> cases;
    {
        auto m = make(ShaderNames::Sprite);
        m->SetMainTexture(red);
        m->SetColor({1, 1, 1, 0.5f});
        cases.push_back({"sprite half alpha over black", m, {128, 0, 0, 255}});
    }
    for (float g : {0.0f, 1.0f, 0.5f}) {
        auto m = make(ShaderNames::GreyScale);
        m->SetMainTexture(red);
        m->SetFloat("_GreyScaleValue", g);
        const uint8_t grey = 76;  // 0.299 * 255
        const uint8_t r = static_cast<uint8_t>(std::lround(255 * (1 - g) + grey * g));
        const uint8_t gb = static_cast<uint8_t>(std::lround(grey * g));
        cases.push_back({"greyscale", m, {r, gb, gb, 255}});
    }
    {
        auto m = make(ShaderNames::Flipbook);
        m->SetMainTexture(cells);
        m->SetVector("_Texture_ST", {0.5f, 0.5f, 0.5f, 0.5f});  // top-right cell
        cases.push_back({"flipbook top-right", m, {0, 255, 0, 255}});
        auto m2 = make(ShaderNames::Flipbook);
        m2->SetMainTexture(cells);
        m2->SetVector("_Texture_ST", {0.5f, 0.5f, 0.5f, 0});  // bottom-right cell
        cases.push_back({"flipbook bottom-right", m2, kBlue});
    }
    for (float v : {1.0f, 0.0f}) {
        auto m = make(ShaderNames::MixTexture);
        m->SetTexture("_MixTex", pattern);
        m->SetFloat("_MixValue", v);
        cases.push_back({"mix", m, v > 0 ? Color32{128, 255, 64, 255} : Color32{255, 255, 255, 255}});
    }

    auto rt = RenderTexture::Create(8, 8);
    CameraView cam = PixelCamera(rt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dev->GetRenderSystem().EndFrame();
        dev->GetRenderSystem().Submit(Rect(0, 0, 8, 8, c.material));
        dev->GetRenderSystem().RenderCamera(cam);
        EXPECT_TRUE(Near(rt->ReadBitmap().GetPixel(5, 5), c.want, 2));
    }
    EXPECT_EQ(Shader::Find("No/Such/Shader"), nullptr);
    // A copied material keeps its values and keywords but changes independently.
    auto a = make(ShaderNames::Brush);
    a->EnableKeyword("HAS_MASK");
    a->SetColor({0, 1, 0, 1});
    auto b = a->Clone();
    b->SetColor({1, 0, 0, 1});
    EXPECT_TRUE(b->IsKeywordEnabled("HAS_MASK"));
    EXPECT_EQ(a->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(make(ShaderNames::CanvasDisplay)->GetColor("_MaskColor"), (Color{0, 1, 0, 1}));
}

// The user-interface overlay lands on the screen in pixels, over what the cameras drew, whatever the
// cameras' masks; RenderFrame draws it after them.
TEST_F(GfxTest, OverlayDrawsInScreenPixelsAfterTheCameras) {
    struct Panel : DrawSource {
        void CollectDrawItems(std::vector<DrawItem>& out) override {
            DrawItem it = Rect(10, 20, 110, 70, Solid({0, 0, 1, 1}));  // pixels 10..110 x 20..70
            it.layer = 31;
            out.push_back(it);
        }
    } panel;
    CameraView world;
    world.orthographicSize = 12;
    world.backgroundColor = {1, 0, 0, 1};
    world.cullingMask = 0;
    RenderSystem& r = dev->GetRenderSystem();
    r.AddCamera(&world);
    r.AddOverlaySource(&panel);
    r.RenderFrame();
    r.RemoveOverlaySource(&panel);
    r.RemoveCamera(&world);
    Bitmap shot = dev->CaptureScreen();
    EXPECT_EQ(shot.GetPixel(10, 20), kBlue);
    EXPECT_EQ(shot.GetPixel(109, 69), kBlue);
    EXPECT_EQ(shot.GetPixel(110, 40), kRed);
    EXPECT_EQ(shot.GetPixel(50, 70), kRed);
    EXPECT_EQ(shot.GetPixel(500, 900), kRed);
}
