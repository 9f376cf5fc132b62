#pragma once
// The frame loop in a browser (the WebAssembly build): the page calls one frame per
// animation frame, so main returns and the game lives on between frames.
#include <functional>

namespace engine {

// Calls `frame` once per animation frame until it returns false. Returns at once;
// whatever `frame` uses must outlive main.
void RunBrowserFrameLoop(std::function<bool()> frame);

}  // namespace engine
