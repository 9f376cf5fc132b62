#pragma once
// The window (or headless surface) with its GLES 3.0 context, the logical screen image and presenting.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/gfx/Texture.h"

struct SDL_Window;

namespace engine {

struct GraphicsDeviceOptions {
    int screenWidth = 540, screenHeight = 960;  // logical screen: what cameras without a target draw into
    bool headless = false;  // no display: SDL's "offscreen" driver unless SDL_VIDEODRIVER says otherwise
    std::string title = "Marrowick";
    bool vsync = true;
};

class GraphicsDevice {
public:
    // Null (with a log line and *error) when no window or GLES 3 context can be made.
    static std::unique_ptr<GraphicsDevice> Create(const GraphicsDeviceOptions& options, std::string* error = nullptr);
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    static GraphicsDevice* Current();

    int ScreenWidth() const { return screenW_; }
    int ScreenHeight() const { return screenH_; }
    void SetScreenSize(int width, int height);  // recreates the screen image
    // The frame that cameras without a target draw into; Present() shows it letterboxed.
    RenderTexture* ScreenTarget() { return screen_.get(); }
    RenderSystem& GetRenderSystem() { return renderer_; }

    // Draws the screen image into the window, keeping its aspect (black bars), and swaps.
    // Headless, it only flushes.
    void Present();
    // Where the screen image lands in the window, in window pixels with a bottom-left origin.
    Rect ContentRect() const;
    // Window point (SDL mouse coordinates: top-left origin) to screen pixels (bottom-left origin).
    Vector2 WindowToScreen(Vector2 windowPoint) const;
    // Touch-device point normalised to the window (0..1, top-left origin) to screen pixels.
    Vector2 NormalisedWindowToScreen(Vector2 normalised) const;

    // The last rendered frame (RGBA, bottom row first) and its PNG file.
    Bitmap CaptureScreen();
    bool SaveScreenshot(const std::string& path);

    const std::string& GLVersion() const { return glVersion_; }
    const std::string& GLRenderer() const { return glRenderer_; }
    bool Headless() const { return headless_; }
    SDL_Window* Window() const { return window_; }

    // Shared resources for drawing.
    Texture2D& WhiteTexture() { return *white_; }
    Texture2D& BlackTexture() { return *black_; }
    Mesh& FullScreenQuad() { return *fullQuad_; }
    Material& BlitMaterial() { return *blit_; }

private:
    GraphicsDevice() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool headless_ = false;
    int screenW_ = 540, screenH_ = 960;
    std::string glVersion_, glRenderer_;
    std::shared_ptr<RenderTexture> screen_;
    std::shared_ptr<Texture2D> white_, black_;
    std::shared_ptr<Mesh> fullQuad_;
    std::shared_ptr<Material> blit_;
    RenderSystem renderer_;
};

}  // namespace engine
