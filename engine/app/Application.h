#pragma once
// The running game's platform: the engine with its frame loop, a window (or a
// headless frame), input from SDL or a script, web request polling, audio, the
// world cameras and the UI canvases, and screenshots.
//
//   Application app({.headless = true});
//   app.engine().scenes().AddFolder("content/scenes");
//   engine::SceneManager::LoadScene("Demo");
//   for (int i = 0; i < 300 && app.Frame(); ++i) {}
//   app.SaveScreenshot("out.png");
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInput.h"

namespace engine {

struct ApplicationOptions {
    bool headless = false;
    int screenWidth = 540, screenHeight = 960;
    // Virtual: every Frame() is `fixedDelta` long (tests, headless runs). Real: the clock.
    bool realClock = false;
    float fixedDelta = 1.0f / 60;
    bool audio = true;
    std::string title = "Marrowick";
};

class Application {
public:
    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // False when no graphics device could be made (error() says why).
    bool ok() const { return device_ != nullptr; }
    const std::string& error() const { return error_; }

    Engine& engine() { return *engine_; }
    GraphicsDevice* device() { return device_.get(); }
    AudioSystem* audio() { return audio_.get(); }
    // Scripted touches, pumped on the engine's clock before each frame's input.
    InputScript& script() { return script_; }

    // One frame; false once the window was closed or the engine asked to quit.
    bool Frame();
    // Frames until quit or maxFrames (0: no limit).
    int Run(int maxFrames = 0);
    bool SaveScreenshot(const std::string& path);

    // Application pause and focus, as a phone sends them (also from window events).
    void Pause(bool paused);
    // Quits the way a phone does: pause (so whatever saves on pause saves), then quit
    // notifications. Window close, SIGTERM / SIGINT, Engine::Quit and the destructor all end
    // here; it runs once.
    void Quit();

private:
    void PlatformEvents();
    ApplicationOptions options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<GraphicsDevice> device_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<SdlInput> sdlInput_;
    InputScript script_;
    std::string error_;
    int renderHook_ = 0;
    int uiHook_ = 0;
    bool quit_ = false;
    bool paused_ = false;
    void (*previousTerm_)(int) = nullptr;
    void (*previousInt_)(int) = nullptr;
};

// Registers every engine component type (rendering, UI, animation, particles, audio).
void RegisterEngineComponents();

}  // namespace engine
