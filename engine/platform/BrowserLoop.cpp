#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserLoop.h"

#include <emscripten.h>

#include "engine/platform/Log.h"

namespace engine {
namespace {
std::function<bool()>& Frame() {
    static std::function<bool()> frame;
    return frame;
}

void Step() {
    if (!Frame()) return;
    const double start = emscripten_get_now();
    const bool more = Frame()();
    // A page that measures frames (the browser test) sets marrowickWeb.frames to a list.
    EM_ASM(
        {
            const w = window.marrowickWeb;
            if (w && w.frames) w.frames.push($0);
        },
        emscripten_get_now() - start);
    if (more) return;
    Log::Info("[Platform] the game quit: frame loop stopped");
    Frame() = nullptr;
    emscripten_cancel_main_loop();
}
}  // namespace

void RunBrowserFrameLoop(std::function<bool()> frame) {
    Frame() = std::move(frame);
    // 0 frames a second: the browser's requestAnimationFrame paces it.
    emscripten_set_main_loop(&Step, 0, 0);
}

}  // namespace engine
#endif
