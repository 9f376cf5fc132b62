/*
 * Keeps the level label in step with the round by polling each frame, and rewrites the text only
 * when the number differs from the cached shown_.
 */
#include "levels/ingame/LevelHUD.h"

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
#include "ui/Localization.h"
#include "progress/RoundInfo.h"
#include "levels/Tutorial.h"
#include "progress/SaveGameData.h"
#include "services/TrackingManager.h"
#include "ui/SoundSystem.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"
#include "levels/ingame/InGameHelpers.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;
using namespace InGameHelpers;

void LevelHUD::OnEnable() {
    // -1 is no displayed level number, so the call below writes the label afresh on each enable.
    shown_ = -1;
    Update();
}

void LevelHUD::Update() {
    const int number = LevelNumber(roundInfo);
    // Without a label shown_ stays as it was, so a label assigned later still gets its text.
    if (!Level || number == shown_) return;
    shown_ = number;
    Level->SetText(Localization::Format("{0} {1}", {Localization::GetTextWithID("UI_LEVEL"), std::to_string(number)}));
}

}  // namespace Marrowick
