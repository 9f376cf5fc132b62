/*
 * Keeps the screen size in two file-level integers, 540 by 960 until SetSize replaces them.
 */
#include "engine/ui/Screen.h"

namespace engine {
namespace {
int gWidth = 540;
int gHeight = 960;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
void Screen::SetSize(int width, int height) {
    gWidth = width;
    gHeight = height;
}

}  // namespace engine
