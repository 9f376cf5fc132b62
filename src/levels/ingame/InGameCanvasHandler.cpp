/*
 * Carries a won level from its result to the next screen. OnResultRaise reports the win and plays
 * "Correct", or for a coloring item requests the result object and plays "Show" with it. The end
 * of the clip leads to OnEndAnimation, which raises EndProgressEvent or, after "Show" with a
 * cinematic set, fades over to the cinematic menu. lastTrigger_ ties the start of an animation to
 * its end. OnEndEntranceAnimation is a separate path that opens the in-game menu behind a fade.
 */
#include "levels/ingame/InGameCanvasHandler.h"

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

void InGameCanvasHandler::Awake() {
    if (CanvasIG) CanvasIG->SetActive(false);
    // hooked_ keeps a repeated Awake from adding a second listener, which would report each clip
    // end twice.
    if (IGAnimator && !hooked_) {
        IGAnimator->OnClipEnd.AddListener([this](std::string state) { OnClipEnd(state); }, this);
        hooked_ = true;
    }
}

void InGameCanvasHandler::OnClipEnd(const std::string& state) {
    if (state == "Correct" || state == "Show") OnEndAnimation();
}

void InGameCanvasHandler::OnResultRaise(bool) {
    const int number = LevelNumber(roundInfo);
    Logger::Important("Complete Level " + std::to_string(number), TAG);
    PlayUISound(SoundIDs::SFX_COMPLETE_LEVEL);
    TrackingManager::SendEvent("completed_level_" + std::to_string(number));
    std::string key;
    try {
        // If the lookup throws, key stays empty and the check below still runs with it.
        key = roundInfo ? roundInfo->GetCurrentItemKey() : "";
    } catch (const std::exception& e) {
        Logger::Error(e.what(), TAG);
    }
    if (!ContentSource::Current().IsColoringItem(key)) {
        ShowAnimation("Correct");
        return;
    }
    if (finalItem)
        for (int i = finalItem->childCount() - 1; i >= 0; --i) {
            // Going from the last index down, 2, 1, 0 for three children, keeps the remaining
            // indices valid even if a child leaves the list at once. Deactivating first hides the
            // old item whenever its destruction takes effect.
            engine::GameObject* child = finalItem->GetChild(i)->gameObject();
            child->SetActive(false);
            engine::Object::Destroy(child);
        }
    engine::Ref<InGameCanvasHandler> self(this);
    // The answer may come after this handler is gone, so the callback tests the reference before
    // using it.
    roundInfo->RequestingResultItem([self](void* item) {
        if (self) self->OnItemRequested(item);
    });
}

void InGameCanvasHandler::OnItemRequested(void* item) {
    engine::GameObject* go = nullptr;
    if (item) go = engine::Template::Instantiate(*static_cast<const nlohmann::json*>(item), finalItem);
    // A null item or a failed instantiation falls back to "Correct", so the level still ends.
    ShowAnimation(go ? "Show" : "Correct");
}

void InGameCanvasHandler::ShowAnimation(const std::string& trigger) {
    // Stored before the trigger is set, because OnEndAnimation reads it, in the branch without an
    // animator even before this method returns.
    lastTrigger_ = trigger;
    if (CanvasIG) CanvasIG->SetActive(true);
    if (IGAnimator) IGAnimator->SetTrigger(trigger);
    else OnEndAnimation();  // nothing to play: the sequence goes straight on
}

void InGameCanvasHandler::OnEndAnimation() {
    const std::string trigger = lastTrigger_;
    if (trigger.empty()) return;  // already handled
    // Cleared before any event is raised: a second end of the same clip finds it empty and cannot
    // finish the level twice.
    lastTrigger_.clear();
    if (trigger == "Correct") {
        if (IGAnimator) IGAnimator->ResetTrigger("Correct");
        if (CanvasIG) CanvasIG->SetActive(false);
        if (EndProgressEvent) EndProgressEvent->Raise();
        return;
    }
    std::string cinematic;
    try {
        // A throw leaves cinematic empty, and the level then ends by the branch without one.
        cinematic = roundInfo ? roundInfo->GetCurrentCinematicValue() : "";
    } catch (const std::exception&) {
    }
    engine::Ref<InGameCanvasHandler> self(this);
    auto closeOverlay = [self] {
        if (!self) return;
        if (self->IGAnimator) self->IGAnimator->ResetTrigger("Show");
        if (self->CanvasIG) self->CanvasIG->SetActive(false);
    };
    if (cinematic.empty()) {
        if (EndProgressEvent) EndProgressEvent->Raise();
        // The overlay is closed in the callback of the fade in, so it stays up until the fade has
        // covered it.
        FadeIn([closeOverlay] {
            closeOverlay();
            FadeOut();
        });
        return;
    }
    FadeIn([self, closeOverlay, cinematic] {
        closeOverlay();
        UIManager* ui = UIManager::Instance();
        if (!ui) return;
        ui->PushMenu(
            MenuType::MENU_CINEMATIC,
            [self, cinematic] {
                // The trigger is raised from the menu's callback, and the fade out comes last to
                // uncover the result.
                if (self && self->CinematicEvent) self->CinematicEvent->Raise(cinematic);
                FadeOut();
            },
            true);
    });
}

void InGameCanvasHandler::OnEndEntranceAnimation() {
    engine::Ref<InGameCanvasHandler> self(this);
    FadeIn([self] {
        // The camera changes between the two fades, and the menu is pushed only once the second
        // one is done.
        if (self && self->SwitchCamera) self->SwitchCamera->Raise();
        FadeOut([] {
            if (UIManager* ui = UIManager::Instance()) ui->PushMenu(MenuType::MENU_INGAME, {}, true);
        });
    });
}

}  // namespace Marrowick
