/*
 * Owns one run of the game from set-up to shutdown. The constructor registers component types,
 * then builds the engine, graphics device, audio and input, and joins them through engine hooks.
 * Frame() advances the engine by one step, and PlatformEvents(), added as one of those hooks,
 * handles window events, signals, web requests, posted main-thread work and audio. The ways to end
 * the run meet in Quit(), which pauses before it tells the engine to quit. The destructor tears
 * things down in a fixed order, because components hold resources of the device.
 */
#include "engine/app/Application.h"

#include <SDL2/SDL.h>

#include <csignal>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/audio/AudioComponents.h"
#include "engine/gfx/Rendering.h"
#include "engine/platform/Culture.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIGraphics.h"

namespace engine {
namespace {
// The handler only sets this flag, since little else is allowed inside a signal handler.
// PlatformEvents() reads it and does the actual quitting.
volatile std::sig_atomic_t quitSignal = 0;
extern "C" void OnQuitSignal(int) { quitSignal = 1; }
}  // namespace

void RegisterEngineComponents() {
    RegisterRenderingComponents();
    RegisterUIComponents();
    RegisterAnimationComponents();
    RegisterParticleComponents();
    RegisterAudioComponents();
}

Application::Application(ApplicationOptions options) : options_(std::move(options)) {
#if defined(__GLIBC__)
    // Decoded pictures and text images are large and short-lived: a fixed threshold keeps them
    // in their own mappings, so what is freed goes back to the system (the default threshold
    // rises after the first free and keeps them in the heap).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    RegisterEngineComponents();
    CultureInfo::SetCurrent(CultureInfo::FromSystem());  // the device's regional settings
    EngineOptions eo;
    eo.clock = options_.realClock ? ClockKind::Real : ClockKind::Virtual;
    engine_ = std::make_unique<Engine>(eo);

    GraphicsDeviceOptions go;
    go.headless = options_.headless;
    go.screenWidth = options_.screenWidth;
    go.screenHeight = options_.screenHeight;
    go.title = options_.title;
    device_ = GraphicsDevice::Create(go, &error_);
    // On failure the engine exists but no hooks or signal handlers have been installed. The
    // destructor tests device_ for the same reason before it quits or restores handlers.
    if (!device_) {
        Log::Error("[App] no graphics device: " + error_);
        return;
    }
    if (options_.audio) {
        AudioConfig ac;
        // SDL's dummy driver plays into nothing, so a headless run needs no sound hardware.
        if (options_.headless) ac.driver = "dummy";
        audio_ = std::make_unique<AudioSystem>(ac);
        SetActiveAudioSystem(audio_.get());
    }
    GraphicsDevice* dev = device_.get();
    sdlInput_ = std::make_unique<SdlInput>(
        [dev](float x, float y) {
            return dev->WindowToScreen({x, y});
        },
        [dev](float nx, float ny) {
            return dev->NormalisedWindowToScreen({nx, ny});
        });

    engine_->hooks.platformEvents.Add([this] { PlatformEvents(); });
    // Scripted touches are pumped before Input::BeginFrame(), so a touch due now belongs to the
    // frame that is about to begin.
    engine_->hooks.input.Add([this] {
        script_.Pump(engine_->time().time);
        Input::BeginFrame();
    });
    renderHook_ = InstallRendering(*engine_, *device_, true);
    uiHook_ = InstallUIRendering(device_->GetRenderSystem());
    // After SDL's own set-up, so a terminating signal reaches the quit path.
    quitSignal = 0;
    previousTerm_ = std::signal(SIGTERM, OnQuitSignal);
    previousInt_ = std::signal(SIGINT, OnQuitSignal);
}

Application::~Application() {
    if (engine_ && device_) {
        Quit();
        // std::signal returns SIG_ERR when it could not install a handler. That value is not a
        // handler to put back, so the default action is used.
        std::signal(SIGTERM, previousTerm_ == SIG_ERR ? SIG_DFL : previousTerm_);
        std::signal(SIGINT, previousInt_ == SIG_ERR ? SIG_DFL : previousInt_);
    }
    RenderOverlays().Remove(uiHook_);
    // Nothing posted for this run reaches the next one.
    MainThreadQueue::Clear();
    // Components go before the device whose textures they hold.
    engine_.reset();
    ReleaseUIResources();
    // Another system may have been made active since, and that one is left in place. Clearing ours
    // makes remaining audio components drop their sources before the system is destroyed.
    if (ActiveAudioSystem() == audio_.get()) SetActiveAudioSystem(nullptr);
    audio_.reset();
    device_.reset();
    Input::Reset();
}

void Application::PlatformEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) Quit();
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_->SendApplicationFocus(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_->SendApplicationFocus(true);
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Pause(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) Pause(false);
        }
        if (sdlInput_) sdlInput_->Handle(e);
    }
    // Checked after the event loop on each call, because a signal need not come with an SDL event.
    if (quitSignal) Quit();
    WebRequestManager::Instance().Poll();
    MainThreadQueue::Drain();
    if (audio_) audio_->Update();
}

void Application::Pause(bool paused) {
    paused_ = paused;
    if (audio_) {
        if (paused) audio_->PauseAll();
        else audio_->ResumeAll();
    }
    engine_->SendApplicationPause(paused);
}

// quit_ is set before anything is notified, so a Quit() made from inside a pause or quit callback
// returns at once. An application that is already paused gets no second pause.
void Application::Quit() {
    if (quit_) return;
    quit_ = true;
    if (!paused_) Pause(true);
    if (!engine_->quitRequested()) engine_->Quit();
}

bool Application::Frame() {
    // Engine::Quit called by the game: its components still get the pause.
    if (engine_->quitRequested() && !quit_) Quit();
    if (quit_) return false;
    if (options_.realClock) engine_->RunFrame();
    else engine_->Step(options_.fixedDelta);
    // Catches a quit requested during the step just run, so this call returns false instead of the
    // next one.
    if (engine_->quitRequested() && !quit_) Quit();
    return !quit_;
}

// The count covers frames that returned true. If the third frame quits, the result is 2.
int Application::Run(int maxFrames) {
    int n = 0;
    while ((maxFrames <= 0 || n < maxFrames) && Frame()) ++n;
    return n;
}

bool Application::SaveScreenshot(const std::string& path) { return device_ && device_->SaveScreenshot(path); }

}  // namespace engine
