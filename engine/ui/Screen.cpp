#include "engine/ui/Screen.h"

#include "engine/gfx/CameraView.h"

namespace engine {

int Screen::width() { return static_cast<int>(CameraView::ScreenSize().x); }
int Screen::height() { return static_cast<int>(CameraView::ScreenSize().y); }
void Screen::SetSize(int width, int height) { CameraView::SetScreenSize(width, height); }

}  // namespace engine
