#pragma once
// Shared headless device and small drawing helpers for the rendering tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gfx/CameraView.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/RenderSystem.h"

namespace gfxtest {

// The process-wide headless device; null (with the reason in `error`) when none can be made.
inline engine::GraphicsDevice* Device(std::string* error = nullptr) {
    static std::string why;
    static std::unique_ptr<engine::GraphicsDevice> dev = [] {
        engine::GraphicsDeviceOptions o;
        o.headless = true;
        return engine::GraphicsDevice::Create(o, &why);
    }();
    if (error) *error = why;
    return dev.get();
}

// Fails the test (never skips) when there is no GL context.
class GfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        dev = Device(&error);
        ASSERT_NE(dev, nullptr) << "headless GLES context could not be created: " << error;
        dev->GetRenderSystem().EndFrame();
    }
    void TearDown() override {
        if (dev) dev->GetRenderSystem().EndFrame();
        engine::RenderTexture::SetActive(nullptr);
    }

    // A camera on rt where one world unit is one pixel and world (0, 0) is the bottom-left corner.
    static engine::CameraView PixelCamera(std::shared_ptr<engine::RenderTexture> rt,
                                          engine::CameraClearFlags clear = engine::CameraClearFlags::SolidColor,
                                          engine::Color background = engine::Color::Black()) {
        engine::CameraView c;
        c.targetTexture = rt;
        c.orthographicSize = rt->Height() / 2.0f;
        c.position = {rt->Width() / 2.0f, rt->Height() / 2.0f, -10};
        c.clearFlags = clear;
        c.backgroundColor = background;
        return c;
    }

    // An axis-aligned rectangle from (x0, y0) to (x1, y1) in world units.
    static engine::DrawItem Rect(float x0, float y0, float x1, float y1, std::shared_ptr<engine::Material> m) {
        engine::DrawItem it;
        it.mesh = engine::Mesh::Quad(x1 - x0, y1 - y0);
        it.world = engine::Matrix4x4::TRS({(x0 + x1) / 2, (y0 + y1) / 2, 0}, 0, {1, 1, 1});
        it.material = std::move(m);
        return it;
    }

    static std::shared_ptr<engine::Material> Solid(engine::Color c) {
        auto m = engine::Material::Create(engine::ShaderNames::Sprite);
        m->SetColor(c);
        return m;
    }

    engine::GraphicsDevice* dev = nullptr;
};

inline ::testing::AssertionResult Near(engine::Color32 got, engine::Color32 want, int tol = 2) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol && d(got.a, want.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b) << "," << int(want.a) << ")";
}

}  // namespace gfxtest
