/*
 * Owns the one window and GL context, and the logical screen image that frames are drawn into
 * before they reach the window. Create sets up SDL, the window, the context and then the shared
 * resources, in that order, and the destructor frees those resources before the context. Present
 * scales the screen image into ContentRect, and WindowToScreen inverts the same rectangle, so
 * input lines up with what is shown. The file-level pointer allows one device at a time.
 */
#include "engine/gfx/GraphicsDevice.h"

#include <SDL.h>

#include "engine/gfx/GL.h"
#include "engine/gfx/Graphics.h"

namespace engine {

namespace {
GraphicsDevice* g_current = nullptr;
uint32_t g_generation = 0;
}  // namespace

namespace gfx_detail {
uint32_t ContextGeneration() { return g_generation; }
bool HaveContext() { return g_current != nullptr; }
}  // namespace gfx_detail

GraphicsDevice* GraphicsDevice::Current() { return g_current; }

std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(const GraphicsDeviceOptions& options, std::string* error) {
    auto fail = [error](std::string msg) -> std::unique_ptr<GraphicsDevice> {
        gl::LogError(msg);
        if (error) *error = msg;
        return nullptr;
    };
    if (g_current) return fail("a graphics device already exists");
    // Must come before SDL's video init, which picks the driver. A driver already set in the
    // environment is kept.
    if (options.headless && !SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // GLES through EGL on X11 too, so every backend gives the same kind of context.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video init failed: ") + SDL_GetError());

    // SDL applies these attributes when the window and context are created, so they must be set
    // first.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<GraphicsDevice> dev(new GraphicsDevice());
    dev->headless_ = options.headless;
    dev->screenW_ = std::max(1, options.screenWidth);
    dev->screenH_ = std::max(1, options.screenHeight);
    Uint32 flags = SDL_WINDOW_OPENGL | (options.headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN));
    dev->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    dev->screenW_, dev->screenH_, flags);
    if (!dev->window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(std::string("window creation failed: ") + SDL_GetError());
    }
    dev->context_ = SDL_GL_CreateContext(dev->window_);
    if (!dev->context_) {
        std::string msg = std::string("GLES 3.0 context creation failed: ") + SDL_GetError();
        SDL_DestroyWindow(dev->window_);
        // Cleared because dev's destructor still runs on return and would destroy the window
        // again.
        dev->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(msg);
    }
    SDL_GL_MakeCurrent(dev->window_, dev->context_);
    const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* ren = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    dev->glVersion_ = ver ? ver : "";
    dev->glRenderer_ = ren ? ren : "";
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    // Both tests are needed: a desktop context can report major 4 but lacks the "OpenGL ES"
    // prefix, and an ES 2 context does not know GL_MAJOR_VERSION, so major stays 0.
    if (dev->glVersion_.rfind("OpenGL ES", 0) != 0 || major < 3) {
        std::string msg = "need OpenGL ES 3.0, got \"" + dev->glVersion_ + "\"";
        SDL_GL_DeleteContext(dev->context_);
        SDL_DestroyWindow(dev->window_);
        dev->context_ = nullptr;
        dev->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(msg);
    }
    SDL_GL_SetSwapInterval(options.vsync && !options.headless ? 1 : 0);
    ++g_generation;
    // Set before the resources below are made, so HaveContext() is already true for them.
    g_current = dev.get();
    gl::LogInfo(dev->glVersion_ + " on " + dev->glRenderer_ + (options.headless ? " (headless)" : ""));

    dev->white_ = Texture2D::Solid({255, 255, 255, 255});
    dev->black_ = Texture2D::Solid({0, 0, 0, 255});
    // With identity matrices, a 2 x 2 quad spans clip space from -1 to 1.
    dev->fullQuad_ = Mesh::Quad(2, 2);
    dev->blit_ = Material::Create(ShaderNames::Blit);
    dev->SetScreenSize(dev->screenW_, dev->screenH_);
    if (!dev->screen_->Create()) return fail("screen image could not be created");
    return dev;
}

GraphicsDevice::~GraphicsDevice() {
    screen_.reset();
    white_.reset();
    black_.reset();
    fullQuad_.reset();
    blit_.reset();
    if (RenderTexture::Active()) RenderTexture::SetActive(nullptr);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (g_current == this) g_current = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Sizes are raised to at least 1 because ContentRect divides by them. The old image is replaced,
// so a pointer kept from ScreenTarget() must be fetched again.
void GraphicsDevice::SetScreenSize(int width, int height) {
    screenW_ = std::max(1, width);
    screenH_ = std::max(1, height);
    screen_ = RenderTexture::Create(screenW_, screenH_, 24);
    CameraView::SetScreenSize(screenW_, screenH_);
}

Rect GraphicsDevice::ContentRect() const {
    int dw = screenW_, dh = screenH_;
    if (window_) SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // The smaller ratio makes the whole image fit. A 540 x 960 screen in a 1920 x 1080 drawable
    // gives min(3.56, 1.125) = 1.125, so the image is 607.5 x 1080 and starts at x = 656.25.
    const float s = std::min(static_cast<float>(dw) / screenW_, static_cast<float>(dh) / screenH_);
    const float w = screenW_ * s, h = screenH_ * s;
    return {(dw - w) / 2, (dh - h) / 2, w, h};
}

Vector2 GraphicsDevice::WindowToScreen(Vector2 p) const {
    int ww = screenW_, wh = screenH_, dw = screenW_, dh = screenH_;
    if (window_) {
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
    }
    // Window points to drawable pixels (they differ on high-density displays), then flip y.
    const float px = p.x * dw / std::max(ww, 1), py = dh - p.y * dh / std::max(wh, 1);
    const Rect c = ContentRect();
    // Nothing is clamped: in the 1920 x 1080 case above, the drawable's left edge gives (0 -
    // 656.25) * 540 / 607.5, about -583, so points in the bars fall outside the screen.
    return {(px - c.x) * screenW_ / c.width, (py - c.y) * screenH_ / c.height};
}

Vector2 GraphicsDevice::NormalisedWindowToScreen(Vector2 n) const {
    int ww = screenW_, wh = screenH_;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    return WindowToScreen({n.x * ww, n.y * wh});
}

void GraphicsDevice::Present() {
    if (!window_) return;
    if (headless_) {  // nothing to show; the frame stays readable in the screen image
        glFlush();
        return;
    }
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor box, so one left on could keep old pixels in the bars.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, dw, dh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const Rect c = ContentRect();
    glViewport(static_cast<GLint>(c.x), static_cast<GLint>(c.y), static_cast<GLsizei>(c.width),
               static_cast<GLsizei>(c.height));
    // The image replaces the black beneath it, whatever alpha the frame ended with.
    glDisable(GL_BLEND);
    renderer_.DrawNow(*fullQuad_, *blit_, Matrix4x4::Identity(), Matrix4x4::Identity(), Color::White(), screen_.get());
    SDL_GL_SwapWindow(window_);
}

// Reads the logical image, not the window, so the bars are left out and headless capture works
// too.
Bitmap GraphicsDevice::CaptureScreen() { return screen_ ? screen_->ReadBitmap() : Bitmap(); }

bool GraphicsDevice::SaveScreenshot(const std::string& path) {
    Bitmap img = CaptureScreen();
    if (img.Empty()) {
        gl::LogError("screenshot: no frame to read");
        return false;
    }
    return SavePNG(img, path);
}

}  // namespace engine
