// Rendering components on scene objects: placed by their Transform, wired from template fields.
#include "GfxFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Renderers.h"
#include "engine/gfx/Rendering.h"
#include "engine/gfx/SortingLayer.h"

using namespace engine;
using gfxtest::GfxTest;

namespace {

// Opaque colours for exact comparison; they match only where the shapes drawn here cover a pixel
// fully.
const Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// Gives each test its own Engine with rendering installed on the process-wide headless device from
// GfxTest. The device outlives every test, so whatever SetUp attaches to it or names in GfxAssets
// has to be taken away again in TearDown.
class ComponentsTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only. Without this check,
        // dev could still be null when it is dereferenced below.
        if (HasFatalFailure()) return;
        RegisterRenderingComponents();
        engine_ = std::make_unique<Engine>();
        hook_ = InstallRendering(*engine_, *dev, false);
    }
    void TearDown() override {
        // The engine is still null if SetUp stopped early. Uninstalling takes a reference to the
        // engine, so it has to come before the reset.
        if (engine_) UninstallRendering(*engine_, *dev, hook_);
        engine_.reset();
        // Two tests ask for an image named "canvas", one at 32 x 32 and one at 64 x 64, so named
        // images must not carry over between tests.
        GfxAssets::Clear();
        GfxTest::TearDown();
    }
    std::unique_ptr<Engine> engine_;
    // The value InstallRendering returned; UninstallRendering needs the same one back.
    int hook_ = 0;
};

}  // namespace

TEST_F(ComponentsTest, ObjectsRenderWhereTheirTransformsAre) {
    auto canvas = GfxAssets::GetRenderTexture("canvas", 32, 32);
    GameObject* camGo = GameObject::Create("Cam");
    camGo->transform()->SetPosition({16, 16, -10});
    auto* cam = camGo->AddComponent<Camera>();
    // Half the view height: 32 world units cover 32 pixels. With the camera at (16, 16), world (0,
    // 0) is the bottom-left corner and one unit is one pixel.
    cam->orthographicSize = 16;
    cam->targetTexture = canvas;

    GameObject* spriteGo = GameObject::Create("Sprite");
    spriteGo->transform()->SetPosition({8, 8, 0});
    auto* sr = spriteGo->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(Texture2D::Solid({255, 255, 255, 255}, 4, 4), 1);  // 4 x 4 units
    sr->color = {1, 0, 0, 1};

    GameObject* lineGo = GameObject::Create("Line");
    auto* lr = lineGo->AddComponent<LineRenderer>();
    lr->SetPositions({{20, 4, 0}, {20, 28, 0}});
    lr->SetStartWidth(2);
    lr->SetEndWidth(2);
    lr->SetStartColor({0, 0, 1, 1});
    lr->SetEndColor({0, 0, 1, 1});

    auto frame = [&] {
        // Stepping the engine renders the objects as they stand now, so each change below shows up
        // only after another call.
        engine_->Step(0.016f);
        return canvas->ReadBitmap();
    };
    Bitmap img = frame();
    // The sprite is centred on its position and spans 6 to 10 on both axes. Pixel 6 has its centre
    // at 6.5 and is covered; pixel 10 has its centre at 10.5 and is not.
    EXPECT_EQ(img.GetPixel(8, 8), kRed);
    EXPECT_EQ(img.GetPixel(6, 6), kRed);
    EXPECT_EQ(img.GetPixel(10, 10), kBlack);
    // The line is 2 wide around x = 20, so it spans 19 to 21 and covers the pixel centre at 20.5.
    EXPECT_EQ(img.GetPixel(20, 16), kBlue);
    EXPECT_EQ(img.GetPixel(2, 2), kBlack);

    spriteGo->transform()->SetPosition({24, 24, 0});
    lr->SetEnabled(false);
    img = frame();
    // Black here also shows that the canvas is cleared between frames, leaving no trace of the old
    // position.
    EXPECT_EQ(img.GetPixel(8, 8), kBlack);
    EXPECT_EQ(img.GetPixel(24, 24), kRed);
    EXPECT_EQ(img.GetPixel(20, 16), kBlack);

    // The camera follows its transform, for drawing and for conversions.
    camGo->transform()->SetPosition({24, 16, -10});
    img = frame();
    // The view now starts at x = 24 - 16 = 8, so the sprite at world x = 24 lands on pixel 16; y
    // is unchanged.
    EXPECT_EQ(img.GetPixel(16, 24), kRed);
    const Vector3 s = cam->WorldToScreenPoint({24, 24, 0});
    EXPECT_NEAR(s.x, 16, 1e-4);
    EXPECT_NEAR(s.y, 24, 1e-4);

    // Objects on a layer outside the culling mask are skipped; inactive objects too.
    spriteGo->SetLayer(5);
    cam->cullingMask = ~(1u << 5);
    EXPECT_EQ(frame().GetPixel(16, 24), kBlack);
    // The full mask comes back first, so the next black pixel can only be due to the inactive
    // object.
    cam->cullingMask = ~0u;
    spriteGo->SetActive(false);
    EXPECT_EQ(frame().GetPixel(16, 24), kBlack);
    spriteGo->SetActive(true);
    EXPECT_EQ(frame().GetPixel(16, 24), kRed);
    EXPECT_EQ(Camera::main(), cam);
}

// What a template writes: the canvas camera's target and the display material name the same image.
TEST_F(ComponentsTest, FieldsFromTemplateJson) {
    // NameToID gives 0 for an unknown name, so the layer is added before the LineRenderer fields
    // refer to it.
    SortingLayer::Add("LineRender");
    auto& reg = ComponentRegistry::Instance();
    LoadContext ctx;
    GameObject* go = GameObject::Create("Canvas");
    auto* cam = go->AddComponent<Camera>();
    ASSERT_TRUE(reg.ApplyFields(*cam, *reg.Find("Camera"), json::parse(R"({
        "orthographicSize": 12, "clearFlags": "Depth", "cullingMask": [0, 8],
        "targetTexture": {"name": "canvasImage", "width": 64, "height": 48}})"),
                                ctx));
    EXPECT_EQ(cam->orthographicSize, 12);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
    // The JSON array lists layer numbers, not a mask: [0, 8] sets bits 0 and 8, giving 257.
    EXPECT_EQ(cam->cullingMask, (1u << 0) | (1u << 8));
    ASSERT_TRUE(cam->targetTexture);
    EXPECT_EQ(cam->targetTexture->Height(), 48);

    GameObject* display = GameObject::Create("Display");
    auto* filter = display->AddComponent<MeshFilter>();
    auto* mr = display->AddComponent<MeshRenderer>();
    ASSERT_TRUE(reg.ApplyFields(*filter, *reg.Find("MeshFilter"), json::parse(R"({"mesh": {"quad": [2, 3]}})"), ctx));
    // "_MainTex" is resolved by name, so the camera's fields, which create "canvasImage", must be
    // applied first.
    ASSERT_TRUE(reg.ApplyFields(*mr, *reg.Find("MeshRenderer"), json::parse(R"({
        "material": {"shader": "Drawing/CanvasDisplay", "properties": {"_MainTex": "canvasImage", "_MaskColor": "#FF0000",
                     "_BrushTex_ST": [2, 2, 0, 0]}},
        "sortingOrder": 3})"),
                                ctx));
    EXPECT_EQ(filter->mesh->Bounds2D().height, 3);
    // Compares pointers: both must hold the same image, not two of equal size.
    EXPECT_EQ(mr->sharedMaterial->mainTexture(), cam->targetTexture);
    // "#FF0000" has no alpha digits; alpha comes out as 1.
    EXPECT_EQ(mr->sharedMaterial->GetColor("_MaskColor"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(mr->sharedMaterial->GetVector("_BrushTex_ST"), (Vector4{2, 2, 0, 0}));
    EXPECT_EQ(mr->sortingOrder, 3);

    auto* lr = GameObject::Create("Stroke")->AddComponent<LineRenderer>();
    ASSERT_TRUE(reg.ApplyFields(*lr, *reg.Find("LineRenderer"), json::parse(R"({
        "positions": [[0, 0, 0], [1, 1, 0]], "widthCurve": [[0, 0.1], [1, 0.3]], "textureMode": "Tile",
        "numCornerVertices": 90, "sortingLayerName": "LineRender"})"),
                                ctx));
    EXPECT_EQ(lr->positionCount(), 2);
    // Curve keys are [position, width] pairs, so the end width is the value of the key at 1.
    EXPECT_FLOAT_EQ(lr->endWidth(), 0.3f);
    EXPECT_EQ(lr->textureMode(), LineTextureMode::Tile);
    EXPECT_EQ(lr->sortingLayerName(), "LineRender");

    // Bad values are refused, leaving the field as it was.
    EXPECT_FALSE(reg.ApplyFields(*cam, *reg.Find("Camera"), json::parse(R"({"clearFlags": "Sometimes"})"), ctx));
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
    EXPECT_FALSE(reg.ApplyFields(*mr, *reg.Find("MeshRenderer"),
                                 json::parse(R"({"material": {"properties": {"_MainTex": "no-such-picture"}}})"), ctx));
    EXPECT_EQ(mr->sharedMaterial->mainTexture(), cam->targetTexture);
}

// material() gives a renderer its own copy; others sharing the material keep theirs.
TEST_F(ComponentsTest, MaterialCopyIsPerRenderer) {
    auto shared = Material::Create(ShaderNames::GreyScale);
    auto* a = GameObject::Create("A")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<SpriteRenderer>();
    a->SetMaterial(shared);
    b->SetMaterial(shared);
    // The first material() call replaces the shared material with a copy; later calls return that
    // same copy.
    a->material()->SetFloat("_GreyScaleValue", 1);
    EXPECT_EQ(a->material(), a->material());
    EXPECT_NE(a->material(), shared);
    EXPECT_EQ(b->sharedMaterial->GetFloat("_GreyScaleValue"), 0);
    EXPECT_EQ(a->material()->GetShader(), shared->GetShader());
}

// The recognition canvas set-up: stamps on the brush layer reach only the canvas camera's image,
// stay there, and the display on screen shows the brush texture where the mask colour was stamped.
TEST_F(ComponentsTest, CanvasCameraKeepsStampsThatTheDisplayShows) {
    const int brushLayer = 8;
    auto canvas = GfxAssets::GetRenderTexture("canvas", 64, 64);
    // A depth-only clear never resets colour, so the canvas has to be painted white once
    // beforehand.
    ASSERT_TRUE(Graphics::Blit(dev->WhiteTexture(), *canvas));

    GameObject* canvasCamGo = GameObject::Create("CanvasCamera");
    canvasCamGo->transform()->SetPosition({100, 0, -10});  // away from the scene
    auto* canvasCam = canvasCamGo->AddComponent<Camera>();
    canvasCam->orthographicSize = 2;  // 16 canvas pixels per world unit
    canvasCam->targetTexture = canvas;
    // Keeps the first frame's stamp in the image while the second frame is drawn.
    canvasCam->clearFlags = CameraClearFlags::Depth;
    canvasCam->cullingMask = 1u << brushLayer;

    GameObject* mainGo = GameObject::Create("Main");
    mainGo->SetTag("MainCamera");
    mainGo->transform()->SetPosition({0, 0, -10});
    auto* mainCam = mainGo->AddComponent<Camera>();
    mainCam->orthographicSize = 4;
    mainCam->cullingMask = ~(1u << brushLayer);
    // Cameras draw in order of depth. The canvas camera goes first, so the display samples a
    // canvas that already holds this frame's stamp.
    mainCam->depth = 1;

    GameObject* display = GameObject::Create("Display");
    display->AddComponent<MeshFilter>()->mesh = Mesh::Quad(2, 2);
    auto* mr = display->AddComponent<MeshRenderer>();
    mr->SetMaterial(Material::Create(ShaderNames::CanvasDisplay));
    mr->material()->SetMainTexture(canvas);
    mr->material()->SetTexture("_BrushTex", Texture2D::Solid({0, 0, 255, 255}));

    auto brush = Material::Create(ShaderNames::Brush);
    // The display material's _MaskColor is not set here and defaults to opaque green, which this
    // must match for stamps to be replaced.
    brush->SetColor({0, 1, 0, 1});  // the mask colour
    auto stamp = Mesh::Disc(0.25f, 16);
    for (float x : {-1.0f, 1.0f}) {  // two frames, one stamp each, left and right of the canvas centre
        // A mesh drawn this way lasts for one frame, so it is queued again before each Step.
        Graphics::DrawMesh(stamp, Matrix4x4::TRS({100 + x, 0, 0}, 0, {1, 1, 1}), brush, brushLayer);
        engine_->Step(0.016f);
    }
    EXPECT_EQ(Camera::main(), mainCam);
    Bitmap cv = canvas->ReadBitmap();
    // The canvas camera sees x from 98 to 102. The stamp at 99 is 1 unit from the left edge, 1 *
    // 16 = pixel 16; the one at 101 is 3 units in, pixel 48.
    EXPECT_EQ(cv.GetPixel(16, 32), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(cv.GetPixel(48, 32), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(cv.GetPixel(32, 32), (Color32{255, 255, 255, 255}));

    // On screen (540 x 960, 120 pixels per unit) the 2 x 2 display sits in the middle.
    Bitmap screen = dev->CaptureScreen();
    // Canvas pixel 16 of 64 is a quarter of the way across the 2-unit display, half a unit left of
    // centre, hence 60 screen pixels.
    EXPECT_EQ(screen.GetPixel(270 - 60, 480), (Color32{0, 0, 255, 255}));  // stamp: brush texture
    EXPECT_EQ(screen.GetPixel(270 + 60, 480), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(screen.GetPixel(270, 480), (Color32{255, 255, 255, 255}));  // blank canvas
    // The display spans 240 pixels, y from 360 to 600, so 700 is above it.
    EXPECT_EQ(screen.GetPixel(270, 700), (Color32{0, 0, 0, 255}));        // background outside it
}
