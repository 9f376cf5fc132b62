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
    if (!Frame() || Frame()()) return;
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
