/*
 * Chains the registration functions of the UI modules, rect transforms first and graphics last, so
 * that one call covers them all.
 */
#include "engine/ui/UI.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"

namespace engine {

void RegisterUIComponents() {
    RegisterRectTransform();
    RegisterCanvasComponents();
    RegisterLayoutComponents();
    RegisterEventSystemComponents();
    RegisterWidgetComponents();
    RegisterUIGraphics();
}

}  // namespace engine
