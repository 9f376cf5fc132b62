#pragma once
// Size of the game's screen in pixels (the window's drawable area, or the
// headless frame).
namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace engine
