/*
 * Switches between the main camera and the cinematic camera as events arrive on the SOHolder's
 * channels. Awake subscribes, Start remembers the main camera, and a cinematic trigger starts the
 * animation and swaps the views. OnSwitchCamera swaps them back.
 */
#include "levels/story/CinematicController.h"

#include "core/Logger.h"
#include "core/events/Channels.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "levels/story/SOHolder.h"
#include "services/TrackingManager.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;

void CinematicController::Awake() {
    SingletonComponent<CinematicController>::Awake();
    // A duplicate stops here, before it can subscribe and handle the same events a second time.
    if (IsDuplicate()) return;
    if (cinematicCamera) cinematicCamera->SetActive(false);
    SOHolder* holder = SOHolder::Instance();
    if (!holder) {
        Logger::Error("No SOHolder: the cinematics hear no channel", "[Cinematic]");
        return;
    }
    ListenAtRunTime<StringEventListener>(this, holder->CinematicEvent,
                                         [this](std::string t) { OnCinematicTriggered(t); });
    ListenAtRunTime<BasicEventListener>(this, holder->SwitchCamera, [this] { OnSwitchCamera(); });
    ListenAtRunTime<BasicEventListener>(this, holder->SkipCinematic, [this] { OnSkipButtonPressed(); });
}

void CinematicController::Start() {
    // Saved while the main camera is still active, since a cinematic switches its object off.
    if (engine::Camera* main = engine::Camera::main())
        saveMainCamera = engine::Ref<engine::GameObject>(main->gameObject());
}

void CinematicController::OnCinematicTriggered(const std::string& trigger) {
    if (animator) {
        // A skip leaves the animator disabled, so it is enabled again before the next trigger.
        if (!animator->enabled()) animator->SetEnabled(true);
        animator->SetTrigger(trigger);
    } else {
        Logger::Error("No cinematic animator for \"" + trigger + "\"", "[Cinematic]");
    }
    // Kept for the skip event, which reports the cinematic that was skipped.
    triggerValue = trigger;
    // Second chance for when Start found no main camera; it must come before the cameras are
    // swapped.
    if (!saveMainCamera)
        if (engine::Camera* main = engine::Camera::main())
            saveMainCamera = engine::Ref<engine::GameObject>(main->gameObject());
    if (saveMainCamera) saveMainCamera->SetActive(false);
    if (cinematicCamera) cinematicCamera->SetActive(true);
}

void CinematicController::OnSwitchCamera() {
    if (saveMainCamera) saveMainCamera->SetActive(true);
    if (cinematicCamera) cinematicCamera->SetActive(false);
}

void CinematicController::OnSkipButtonPressed() {
    TrackingManager::SendEvent("press_skip_cinematic", triggerValue);
    // This only stops the animation; the view returns to the main camera through OnSwitchCamera.
    if (animator) animator->SetEnabled(false);
}

}  // namespace Marrowick
