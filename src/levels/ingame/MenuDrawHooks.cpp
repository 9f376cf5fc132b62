/*
 * Provides the one shared set of hooks, which other code fills in and the callers read through
 * Get.
 */
#include "levels/ingame/MenuDrawHooks.h"

#include <vector>

#include "core/Logger.h"
#include "core/Singletons.h"
#include "drawing/DrawController.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "levels/ContentSource.h"
#include "core/GameSettings.h"
#include "levels/story/Dialog.h"
#include "levels/LevelSpawner.h"
#include "levels/LevelText.h"
#include "progress/RoundInfo.h"
#include "levels/Tutorial.h"
#include "progress/SaveGameData.h"
#include "services/TrackingManager.h"
#include "ui/SoundSystem.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;

MenuDrawHooks& MenuDrawHooks::Get() {
    // Built on the first call and kept until the program ends. Its functions start empty, and
    // calling an empty std::function throws, so test each one before use.
    static MenuDrawHooks hooks;
    return hooks;
}

}  // namespace Marrowick
