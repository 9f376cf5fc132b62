// marrowick: the game's executable.
//
//   marrowick [--headless] [--frames N] [--screenshot PATH] [--data DIR] [--scene NAME]
//   marrowick --classify FILE...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <iostream>

#include "boot/GameRuntime.h"
#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "recognition/ClassifyCommand.h"

namespace {

struct Args {
    bool headless = false;
    int frames = 0;
    std::string screenshot;
    std::string data;
    std::string scene = "DrawingSandbox";
    std::vector<std::string> classify;
    bool help = false;
    std::string error;
};

Args Parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        auto next = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                a.error = std::string(what) + " needs a value";
                return {};
            }
            return argv[++i];
        };
        if (s == "--headless") a.headless = true;
        else if (s == "--frames") a.frames = std::atoi(next("--frames").c_str());
        else if (s == "--screenshot") a.screenshot = next("--screenshot");
        else if (s == "--data") a.data = next("--data");
        else if (s == "--scene") a.scene = next("--scene");
        else if (s == "--classify") {
            while (i + 1 < argc) a.classify.push_back(argv[++i]);
            if (a.classify.empty()) a.error = "--classify needs drawing files";
        }
        else if (s == "--help" || s == "-h") a.help = true;
        else a.error = "unknown argument " + s;
    }
    return a;
}

std::filesystem::path SourceRoot() {
    if (const char* env = std::getenv("MARROWICK_ROOT")) return env;
    return std::filesystem::path(MW_ASSETS_DIR).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    Args args = Parse(argc, argv);
    if (args.help || !args.error.empty()) {
        if (!args.error.empty()) std::fprintf(stderr, "%s\n", args.error.c_str());
        std::fprintf(stderr,
                     "usage: marrowick [--headless] [--frames N] [--screenshot PATH] [--data DIR] [--scene NAME]\n"
                     "       marrowick --classify FILE...\n");
        return args.error.empty() ? 0 : 2;
    }
    // Without a display there is no window to open.
    if (!args.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) args.headless = true;
    if (args.headless && !std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);

    const std::filesystem::path root = SourceRoot();
    engine::Paths::SetPackagedDataPath(root / "assets" / "StreamingAssets");
    if (!args.data.empty()) {
        std::filesystem::create_directories(args.data);
        engine::Paths::SetPersistentDataPath(args.data);
    } else {
        const char* home = std::getenv("HOME");
        auto dir = std::filesystem::path(home ? home : ".") / ".local" / "share" / "marrowick";
        std::filesystem::create_directories(dir);
        engine::Paths::SetPersistentDataPath(dir);
    }

    Marrowick::RegisterGameTypes();
    if (!args.classify.empty()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return Marrowick::ClassifyFiles(args.classify, std::cout);
    }

    engine::ApplicationOptions options;
    options.headless = args.headless;
    options.realClock = !args.headless;
    engine::Application app(options);
    if (!app.ok()) {
        std::fprintf(stderr, "marrowick: %s\n", app.error().c_str());
        return 1;
    }
    Marrowick::AddContentFolders(app, root);
    Marrowick::CreateGameServices(app, root);
    Marrowick::WaitForTexts(app);
    engine::SceneManager::LoadScene(args.scene);
    if (!engine::SceneManager::GetSceneByName(args.scene)) {
        std::fprintf(stderr, "marrowick: no scene %s\n", args.scene.c_str());
        return 1;
    }
    // A headless sandbox run draws the item itself, so its screenshots show a guess.
    if (args.headless && args.scene == "DrawingSandbox")
        Marrowick::ScriptDrawing(app, root / "content" / "drawings" / "apple.points", 0.2);

    int frames = args.frames > 0 ? args.frames : (args.headless ? 300 : 0);
    int ran = app.Run(frames);
    if (!args.screenshot.empty()) {
        if (!app.SaveScreenshot(args.screenshot)) {
            std::fprintf(stderr, "marrowick: could not write %s\n", args.screenshot.c_str());
            return 1;
        }
        std::printf("%d frames, screenshot %s\n", ran, args.screenshot.c_str());
    }
    return 0;
}
