// Rendering costs on the headless device: the guess image path and a typical frame.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/gfx/Polyline.h"
#include "engine/gfx/Sprite.h"

using namespace engine;

namespace {

// Measures the rendering steps the game leans on: scaling and reading back the guess image, a
// mixed frame of sprites and lines, building stroke geometry, and taking a screenshot. The
// benchmarks that draw share one headless device, made by Dev on first use, while the stroke
// geometry benchmark works on a mesh alone. Setup such as canvases, materials and starting meshes
// is done before each timed loop. The loops that draw end in a read-back, which brings the GPU's
// work into the measured time.
GraphicsDevice& Dev() {
    // The initialiser runs once, at the first call, so later benchmarks do not pay for device
    // creation. Failure ends the whole process, since there is nothing to draw on.
    static std::unique_ptr<GraphicsDevice> dev = [] {
        GraphicsDeviceOptions o;
        o.headless = true;
        std::string err;
        auto d = GraphicsDevice::Create(o, &err);
        if (!d) {
            std::fprintf(stderr, "no graphics device: %s\n", err.c_str());
            std::exit(1);
        }
        return d;
    }();
    return *dev;
}

// Fills the canvas with a gradient whose channels keep the low 8 bits of the coordinates, so it
// repeats every 256 pixels: x = 300 gives red 44.
std::shared_ptr<RenderTexture> Canvas768() {
    auto canvas = RenderTexture::Create(768, 768);
    Bitmap img(768, 768, TextureFormat::RGBA32);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 768; ++x) img.SetPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255});
    Texture2D src(img);
    Graphics::Blit(src, *canvas);
    return canvas;
}

// 768 x 768 image -> 64 x 64 bilinear copy on the GPU, then 64 x 64 read into one channel.
void BM_ScaledCopyAndReadback(benchmark::State& state) {
    // Called for its effect alone: the device has to exist before any texture is made.
    Dev();
    auto canvas = Canvas768();
    auto predict = RenderTexture::Create(64, 64, 0);
    Texture2D grey(64, 64, TextureFormat::R8);
    for (auto _ : state) {
        Graphics::Blit(*canvas, *predict);
        Graphics::ReadPixels(predict.get(), {0, 0, 64, 64}, grey, 0, 0);
        // Keeps the compiler from dropping the result as unused.
        benchmark::DoNotOptimize(grey.GetBitmap().Data().data());
    }
}
BENCHMARK(BM_ScaledCopyAndReadback)->Unit(benchmark::kMicrosecond);

// The whole guess path: read a crop of the canvas into an RGB picture, upload it, scale it, read 64 x 64.
void BM_CropScaleReadback(benchmark::State& state) {
    Dev();
    auto canvas = Canvas768();
    // With the crop starting at (100, 120), the side may be at most 648 to stay inside the
    // 768-pixel canvas; 600 reaches 700 and 720.
    const int side = static_cast<int>(state.range(0));
    auto predict = RenderTexture::Create(64, 64, 0);
    Texture2D grey(64, 64, TextureFormat::R8);
    for (auto _ : state) {
        // Made inside the loop on purpose of the measurement: allocating and uploading a new
        // picture is part of each guess.
        auto crop = std::make_shared<Texture2D>(side, side, TextureFormat::RGB24);
        Graphics::ReadPixels(canvas.get(), {100, 120, static_cast<float>(side), static_cast<float>(side)}, *crop, 0, 0);
        Graphics::Blit(*crop, *predict);
        Graphics::ReadPixels(predict.get(), {0, 0, 64, 64}, grey, 0, 0);
        benchmark::DoNotOptimize(grey.GetBitmap().Data().data());
    }
}
BENCHMARK(BM_CropScaleReadback)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

// A frame: 50 sprites, 4 polylines (one growing every frame, like a stroke in progress) and 10 plain
// quads into the 540 x 960 screen, with a 1-pixel read so the GPU work is waited for.
void BM_Frame(benchmark::State& state) {
    GraphicsDevice& dev = Dev();
    RenderSystem& r = dev.GetRenderSystem();
    Bitmap art(128, 128, TextureFormat::RGBA32);
    art.Fill({200, 120, 40, 255});
    auto tex = std::make_shared<Texture2D>(art);
    auto sprite = Sprite::Create(tex, 100);
    auto spriteMat = Material::Create(ShaderNames::Sprite);
    auto lineMat = Material::Create(ShaderNames::Sprite);
    std::vector<DrawItem> items;
    for (int i = 0; i < 50; ++i) {
        DrawItem it;
        it.mesh = sprite->GetMesh();
        it.material = spriteMat;
        it.mainTexture = tex;
        // Ten sprites to a row, five rows. For i = 23 the column is 3 and the row 2, so x = -2.5 +
        // 1.65 = -0.85, y = -10 + 8 = -2, and the angle is 161.
        it.world = Matrix4x4::TRS({-2.5f + (i % 10) * 0.55f, -10.0f + (i / 10) * 4.0f, 0}, i * 7.0f, {1, 1, 1});
        it.sortingOrder = i;
        items.push_back(it);
    }
    for (int i = 0; i < 10; ++i) {
        DrawItem it;
        it.mesh = Mesh::Quad(3, 0.5f);
        it.material = spriteMat;
        it.tint = {0.2f, 0.4f, 0.9f, 0.8f};
        it.world = Matrix4x4::TRS({0, -11.0f + i * 2.4f, 0}, 0, {1, 1, 1});
        items.push_back(it);
    }
    std::vector<Polyline> lines(4);
    std::vector<std::shared_ptr<Mesh>> lineMeshes;
    for (int l = 0; l < 4; ++l) {
        lines[l].SetWidth(0.15f, 0.15f);
        lines[l].numCornerVertices = 90;
        lines[l].textureMode = LineTextureMode::Tile;
        for (int p = 0; p < 200; ++p)
            lines[l].positions.push_back({std::cos(p * 0.05f + l) * (2.0f + l), std::sin(p * 0.07f) * (4.0f + l), 0});
        // Each line starts with a finished mesh, because a frame rebuilds just one of the four and
        // draws the others as they are.
        lineMeshes.push_back(std::make_shared<Mesh>());
        lines[l].BuildMesh(*lineMeshes.back());
    }
    CameraView cam;
    cam.orthographicSize = 12;
    Texture2D px(1, 1);
    int frame = 0;
    for (auto _ : state) {
        Polyline& growing = lines[frame % 4];
        const float t = static_cast<float>(frame++);
        growing.positions.push_back({std::cos(t * 0.03f) * 3, std::sin(t * 0.05f) * 5, 0});
        // Caps the cost of a long run. A line starts at 200 points, so its 825th added point is
        // the first to push out the oldest.
        if (growing.positions.size() > 1024) growing.positions.erase(growing.positions.begin());
        growing.BuildMesh(*lineMeshes[(frame - 1) % 4]);
        for (const auto& it : items) r.Submit(it);
        for (const auto& m : lineMeshes) {
            DrawItem it;
            it.mesh = m;
            it.material = lineMat;
            it.tint = {0.1f, 0.1f, 0.1f, 1};
            r.Submit(it);
        }
        r.RenderCamera(cam);
        r.EndFrame();
        Graphics::ReadPixels(nullptr, {0, 0, 1, 1}, px, 0, 0);
    }
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// Geometry of a stroke of n points as drawn (90 corner vertices, tiled), rebuilt as it grows.
void BM_PolylineBuild(benchmark::State& state) {
    Polyline line;
    line.SetWidth(0.1f, 0.1f);
    line.numCornerVertices = 90;
    line.textureMode = LineTextureMode::Tile;
    for (int p = 0; p < state.range(0); ++p)
        line.positions.push_back({std::cos(p * 0.05f) * 3 + p * 0.001f, std::sin(p * 0.08f) * 4, 0});
    Mesh mesh;
    for (auto _ : state) {
        line.BuildMesh(mesh);
        benchmark::DoNotOptimize(mesh.Vertices().data());
    }
    // Read once after the loop, as every pass builds from the same points.
    state.counters["vertices"] = static_cast<double>(mesh.Vertices().size());
}
BENCHMARK(BM_PolylineBuild)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);

// Screenshot of a full frame: read-back plus PNG encoding.
void BM_Screenshot(benchmark::State& state) {
    GraphicsDevice& dev = Dev();
    for (auto _ : state) {
        Bitmap img = dev.CaptureScreen();
        auto png = EncodeToPNG(img);
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

}  // namespace
