// marrowick: the game's executable.
//
//   marrowick [--headless] [--frames N] [--screenshot PATH] [--data DIR] [--scene NAME] [--backend FILE]
//             [--device-salt TEXT] [--exit-when-ready]
//             [--input FILE] [--screenshot-at T:PATH]... [--focus-at T:lost|gained]...
//   marrowick --play-levels A-B [--drawings DIR] [--data DIR] [--hearts N] [--stage-shots DIR]
//   marrowick --classify FILE...
//   marrowick --soak SEED [--scripts N] [--events N] [--jobs J] [--out DIR] [--data DIR]
//   marrowick --soak-script SEED:K [--events N] [--input FILE] --data DIR [--record FILE] [--state FILE]
//             [--expect FILE]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <iostream>

#include "boot/Boot.h"
#include "core/OfflineData.h"
#include "core/GameInfo.h"
#include "boot/GameRuntime.h"
#include "levels/LevelContent.h"
#include "levels/PlayLevels.h"
#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/BrowserLoop.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Screen.h"
#include "recognition/ClassifyCommand.h"
#include "sdk/services/notify/SystemNotifier.h"
#include "services/QuillfenSDK.h"
#include "ui/ScriptedInput.h"
#include "Soak.h"

namespace {

struct Args {
    bool headless = false;
    int frames = 0;
    std::string screenshot;
    std::string data;
    std::string deviceSalt;       // --device-salt TEXT: this run's device (default: the data folder's own)
    std::string backend;          // the back-end settings file (default: backend.json beside the executable)
    bool exitWhenReady = false;   // quit on the first frame after boot has opened its first screen
    std::string scene = "Shell";  // the main menu
    std::string input;
    std::vector<std::pair<double, std::string>> shots;  // --screenshot-at, by time
    std::vector<std::pair<double, bool>> focus;         // --focus-at TIME:lost|gained, as a phone's app switch
    std::vector<std::string> classify;
    std::string playLevels;  // --play-levels A-B
    std::string drawings;    // --drawings DIR
    int hearts = -1;         // --hearts N
    std::string stageShots;  // --stage-shots DIR: with --play-levels, DIR/level_NN_<stage>.png
    std::string soak;        // --soak SEED: the run of many scripts
    std::string soakScript;  // --soak-script SEED:K: one script in this process
    int scripts = 40, events = 30, jobs = 2;
    std::string soakOut = "out/soak", record, state, expect;
    std::string soakShrink;  // --soak-shrink DIR: a failing script made smaller
    std::string soakExe;     // --soak-exe PATH: what each script runs (default: this executable)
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
        else if (s == "--backend") a.backend = next("--backend");
        else if (s == "--device-salt") a.deviceSalt = next("--device-salt");
        else if (s == "--exit-when-ready") a.exitWhenReady = true;
        else if (s == "--scene") a.scene = next("--scene");
        else if (s == "--input") a.input = next("--input");
        else if (s == "--screenshot-at") {
            const std::string v = next("--screenshot-at");
            const auto colon = v.find(':');
            char* end = nullptr;
            const double t = colon == std::string::npos ? -1 : std::strtod(v.c_str(), &end);
            if (colon == std::string::npos || end != v.c_str() + colon || !(t >= 0) || colon + 1 >= v.size())
                a.error = "--screenshot-at needs TIME:PATH (seconds from the start)";
            else a.shots.emplace_back(t, v.substr(colon + 1));
        } else if (s == "--focus-at") {
            const std::string v = next("--focus-at");
            const auto colon = v.find(':');
            char* end = nullptr;
            const double t = colon == std::string::npos ? -1 : std::strtod(v.c_str(), &end);
            const std::string what = colon == std::string::npos ? "" : v.substr(colon + 1);
            if (colon == std::string::npos || end != v.c_str() + colon || !(t >= 0) ||
                (what != "lost" && what != "gained"))
                a.error = "--focus-at needs TIME:lost or TIME:gained (seconds from the start)";
            else a.focus.emplace_back(t, what == "gained");
        } else if (s == "--classify") {
            while (i + 1 < argc) a.classify.push_back(argv[++i]);
            if (a.classify.empty()) a.error = "--classify needs drawing files";
        } else if (s == "--play-levels") a.playLevels = next("--play-levels");
        else if (s == "--drawings") a.drawings = next("--drawings");
        else if (s == "--stage-shots") a.stageShots = next("--stage-shots");
        else if (s == "--hearts") {
            const std::string v = next("--hearts");
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end || n < 0 || n > 1000) a.error = "--hearts needs a number from 0 to 1000";
            else a.hearts = static_cast<int>(n);
        } else if (s == "--soak") a.soak = next("--soak");
        else if (s == "--soak-script") a.soakScript = next("--soak-script");
        else if (s == "--scripts") a.scripts = std::atoi(next("--scripts").c_str());
        else if (s == "--events") a.events = std::atoi(next("--events").c_str());
        else if (s == "--jobs") a.jobs = std::atoi(next("--jobs").c_str());
        else if (s == "--out") a.soakOut = next("--out");
        else if (s == "--soak-shrink") a.soakShrink = next("--soak-shrink");
        else if (s == "--soak-exe") a.soakExe = next("--soak-exe");
        else if (s == "--record") a.record = next("--record");
        else if (s == "--state") a.state = next("--state");
        else if (s == "--expect") a.expect = next("--expect");
        else if (s == "--help" || s == "-h") a.help = true;
        else a.error = "unknown argument " + s;
    }
    return a;
}

std::filesystem::path SourceRoot() {
    // The environment variable wins over the location built into the program, which lets the
    // executable run against another content tree.
    if (const char* env = std::getenv("MARROWICK_ROOT")) return env;
    return std::filesystem::path(MW_ASSETS_DIR).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    Args args = Parse(argc, argv);
    if (args.help || !args.error.empty()) {
        if (!args.error.empty()) std::fprintf(stderr, "%s\n", args.error.c_str());
        std::fprintf(
            stderr,
            "usage: marrowick [--headless] [--frames N] [--screenshot PATH] [--data DIR] [--scene NAME]\n"
            "                 [--backend FILE] [--device-salt TEXT] [--exit-when-ready]\n"
            "                 [--input FILE] [--screenshot-at TIME:PATH]... [--focus-at TIME:lost|gained]...\n"
            "       marrowick --play-levels A-B [--drawings DIR] [--data DIR] [--hearts N] [--stage-shots DIR]\n"
            "       marrowick --classify FILE...\n"
            "       marrowick --soak SEED [--scripts N] [--events N] [--jobs J] [--out DIR] [--data DIR] [--soak-exe "
            "PATH]\n"
            "       marrowick --soak-shrink FAILED_DIR\n"
            "       marrowick --soak-script SEED:K [--events N] [--input FILE] --data DIR [--record FILE]\n"
            "                 [--state FILE] [--expect FILE]\n");
        return args.error.empty() ? 0 : 2;
    }
    // The soak's run starts one process of this executable per script.
    if (!args.soak.empty()) {
        Marrowick::Soak::RunOptions run;
        run.seed = std::strtoull(args.soak.c_str(), nullptr, 10);
        run.scripts = std::max(1, args.scripts);
        run.events = std::max(1, args.events);
        run.jobs = std::max(1, args.jobs);
        run.out = args.soakOut;
        run.data = args.data;
        std::error_code exeError;
        const auto exe = args.soakExe.empty() ? std::filesystem::read_symlink("/proc/self/exe", exeError)
                                              : std::filesystem::path(args.soakExe);
        return Marrowick::Soak::Run(exe, run, std::cout);
    }
    if (!args.soakShrink.empty()) {
        std::error_code exeError;
        const auto exe = args.soakExe.empty() ? std::filesystem::read_symlink("/proc/self/exe", exeError)
                                              : std::filesystem::path(args.soakExe);
        return Marrowick::Soak::Shrink(exe, args.soakShrink, std::cout);
    }
    std::optional<Marrowick::Soak::ScriptOptions> soakScript;
    if (!args.soakScript.empty()) {
        Marrowick::Soak::ScriptOptions o;
        const auto colon = args.soakScript.find(':');
        o.seed = std::strtoull(args.soakScript.c_str(), nullptr, 10);
        o.script = colon == std::string::npos ? 0 : std::atoi(args.soakScript.c_str() + colon + 1);
        o.events = std::max(1, args.events);
        o.input = args.input;
        o.record = args.record;
        o.state = args.state;
        o.expect = args.expect;
        o.screenshot = args.screenshot;
        args.screenshot.clear();
        args.input.clear();
        args.headless = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        soakScript = o;
    }
#ifndef __EMSCRIPTEN__
    // Without a display there is no window to open.
    if (!args.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) args.headless = true;
#endif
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

    if (!args.deviceSalt.empty()) Quillfen::SDK::DesktopPlatform::SetDeviceSalt(args.deviceSalt);
    Marrowick::RegisterGameTypes();
    if (!args.classify.empty()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return Marrowick::ClassifyFiles(args.classify, std::cout);
    }

    std::optional<std::pair<int, int>> range;
    if (!args.playLevels.empty()) {
        range = Marrowick::ParseLevelRange(args.playLevels);
        if (!range) {
            std::fprintf(stderr, "marrowick: --play-levels needs A-B (level numbers, A <= B)\n");
            return 2;
        }
        args.headless = true;  // played on the virtual clock
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    engine::ApplicationOptions options;
    // Headless runs (tests, scripts) never leave notices on the desktop: they are only logged.
    if (args.headless) Quillfen::Notify::SetNotifier(std::make_shared<Quillfen::Notify::LogNotifier>());
    options.headless = args.headless;
    options.realClock = !args.headless;
    // The soak runs at 30 frames a second of virtual time (its replays too).
    if (soakScript) options.fixedDelta = 1.0f / 30;
    auto owned = std::make_unique<engine::Application>(options);
    engine::Application& app = *owned;
    if (!app.ok()) {
        std::fprintf(stderr, "marrowick: %s\n", app.error().c_str());
        return 1;
    }
    Marrowick::AddContentFolders(app, root);
    std::error_code exeError;
    const auto exeDir = std::filesystem::read_symlink("/proc/self/exe", exeError).parent_path();
    Marrowick::CreateGameInfo(app, Marrowick::BuildSettings::Choose(args.backend, exeDir));
    Marrowick::CreateGameServices(app, root);
    Marrowick::WaitForTexts(app);
    // Playing levels is a tester's run from the main menu: the first launch's intro is skipped.
    if (range) Quillfen::Utilities::OfflineData::SetInt("FIRST_PLAY", 1);
    engine::SceneManager::LoadScene(args.scene);
    if (!engine::SceneManager::GetSceneByName(args.scene)) {
        std::fprintf(stderr, "marrowick: no scene %s\n", args.scene.c_str());
        return 1;
    }
    // The shell's scene gets the game stage beside it (levels, drawing, the win overlay).
    if (args.scene == "Shell" && !Marrowick::LoadGameStage()) {
        std::fprintf(stderr, "marrowick: no game stage scene\n");
        return 1;
    }
    if (range) {
        Marrowick::PlayLevelsOptions play;
        play.first = range->first;
        play.last = range->second;
        play.drawings = args.drawings;
        if (args.hearts >= 0) play.hearts = args.hearts;
        // Screenshots on the virtual clock, and at each stage of a level.
        std::sort(args.shots.begin(), args.shots.end());
        size_t nextShot = 0;
        bool shotFailed = false;
        auto shoot = [&](const std::string& path) {
            if (app.SaveScreenshot(path)) return;
            std::fprintf(stderr, "marrowick: could not write %s\n", path.c_str());
            shotFailed = true;
        };
        const double start = app.engine().time().time;
        if (!args.shots.empty())
            play.onFrame = [&](int) {
                const double now = app.engine().time().time - start;
                for (; nextShot < args.shots.size() && args.shots[nextShot].first <= now; ++nextShot)
                    shoot(args.shots[nextShot].second);
            };
        if (!args.stageShots.empty()) {
            std::filesystem::create_directories(args.stageShots);
            play.onStage = [&](int level, const char* stage) {
                char name[64];
                std::snprintf(name, sizeof name, "level_%02d_%s.png", level, stage);
                shoot((std::filesystem::path(args.stageShots) / name).string());
                // The result card's picture of the scene, full size: where the won item went.
                auto scene = engine::GfxAssets::FindRenderTexture("ResultSceneImage");
                if (std::string(stage) == "result" && scene) {
                    std::snprintf(name, sizeof name, "level_%02d_scene.png", level);
                    engine::SavePNG(scene->ReadBitmap(), (std::filesystem::path(args.stageShots) / name).string());
                }
            };
        }
        const int status = Marrowick::PlayLevels(app, play, std::cout);
        return shotFailed ? 1 : status;
    }
    if (soakScript) {
        const int code = Marrowick::Soak::RunScript(app, *soakScript, std::cout);
        // Ends as a kill would: no clean quit, nothing saved on the way out.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(code);
    }
    // A headless sandbox run draws the item itself, so its screenshots show a guess.
    if (args.headless && args.scene == "DrawingSandbox")
        Marrowick::ScriptDrawing(app, root / "content" / "drawings" / "apple.points", 0.2);

#ifdef __EMSCRIPTEN__
    // The page runs the frames from here on; the game outlives main.
    engine::RunBrowserFrameLoop([game = owned.release()] { return game->Frame(); });
    return 0;
#endif
    double scriptEnd = 0;
    if (!args.input.empty()) {
        std::ifstream in(args.input);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!in || !Marrowick::ScriptedInput::Parse(text.str(), engine::Screen::width(), engine::Screen::height(),
                                                    app.script(), error, app.engine().time().time)) {
            std::fprintf(stderr, "marrowick: %s: %s\n", args.input.c_str(), in ? error.c_str() : "cannot read");
            return 2;
        }
        scriptEnd = app.script().EndTime();
    }
    std::sort(args.shots.begin(), args.shots.end());
    std::sort(args.focus.begin(), args.focus.end());

    // Headless runs with a script or timed screenshots last until both are done (plus a
    // second for the last tap's answer), unless --frames says otherwise.
    const bool timed = !args.input.empty() || !args.shots.empty() || !args.focus.empty();
    int frames = args.frames > 0 ? args.frames : (args.headless && !timed ? 300 : 0);
    const double start = app.engine().time().time;
    const double lastShot = args.shots.empty() ? 0 : args.shots.back().first;
    const double lastFocus = args.focus.empty() ? 0 : args.focus.back().first + 1.0;
    const double until = std::max({scriptEnd - start + 1.0, lastShot, lastFocus});
    size_t nextShot = 0, nextFocus = 0;
    int ran = 0;
    while (frames <= 0 || ran < frames) {
        if (!app.Frame()) break;
        ++ran;
        if (args.exitWhenReady && Marrowick::Boot::IsReadyToPlay()) break;
        const double now = app.engine().time().time - start;
        for (; nextFocus < args.focus.size() && args.focus[nextFocus].first <= now; ++nextFocus)
            app.engine().SendApplicationFocus(args.focus[nextFocus].second);
        for (; nextShot < args.shots.size() && args.shots[nextShot].first <= now; ++nextShot) {
            const std::string& path = args.shots[nextShot].second;
            if (!app.SaveScreenshot(path)) {
                std::fprintf(stderr, "marrowick: could not write %s\n", path.c_str());
                return 1;
            }
            std::printf("%.2f s, screenshot %s\n", now, path.c_str());
        }
        if (timed && args.headless && args.frames <= 0 && now >= until && nextShot >= args.shots.size()) break;
    }
    if (!args.screenshot.empty()) {
        if (!app.SaveScreenshot(args.screenshot)) {
            std::fprintf(stderr, "marrowick: could not write %s\n", args.screenshot.c_str());
            return 1;
        }
        std::printf("%d frames, screenshot %s\n", ran, args.screenshot.c_str());
    }
    return 0;
}
