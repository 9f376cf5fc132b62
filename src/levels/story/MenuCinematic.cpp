/*
 * Each showing clears the skip and end flags and starts a timer that reveals the skip button. The
 * first skip raises SkipCinematicEvent, while the end event from SOHolder sets ended_ and turns
 * later skips into no-ops. Hiding the menu records the story only if it was not skipped.
 */
#include "levels/story/MenuCinematic.h"

#include "core/events/GameEvent.h"
#include "engine/core/GameObject.h"
#include "levels/story/SOHolder.h"
#include "progress/SaveGameData.h"

namespace Marrowick {

void MenuCinematic::Awake() {
    MenuItem::Awake();
    // An event that is already assigned takes precedence over the holder's.
    if (!SkipCinematicEvent)
        if (SOHolder* holder = SOHolder::Instance()) SkipCinematicEvent = holder->SkipCinematic;
    if (SOHolder* holder = SOHolder::Instance())
        ListenAtRunTime<BasicEventListener>(this, holder->EndAnimationSequencesEvent, [this] { OnCinematicEnded(); });
}

void MenuCinematic::OnStartPlayingAnimShow() {
    MenuItem::OnStartPlayingAnimShow();
    if (SkipButton) SkipButton->SetActive(false);
    isSkipCinematic = false;
    ended_ = false;
    // A timer left from an earlier showing would reveal the button too soon.
    StopSkipTimer();
    skipTimer_ = StartRoutine(SkipTimer());
}

engine::Routine MenuCinematic::SkipTimer() {
    co_await engine::WaitForSeconds{DelayTimeForShowingSkip};
    skipTimer_ = {};
    if (SkipButton) SkipButton->SetActive(true);
}

void MenuCinematic::StopSkipTimer() {
    if (skipTimer_) StopRoutine(skipTimer_);
    skipTimer_ = {};
}

void MenuCinematic::OnSkipButtonPressed() {
    // A tap and the back key, or a skip as the cinematic ends: the end sequence runs once.
    if (isSkipCinematic || ended_) return;
    PlayUISound(SoundIDs::SFX_ACCEPT);
    isSkipCinematic = true;
    if (SkipButton) SkipButton->SetActive(false);
    if (SkipCinematicEvent) SkipCinematicEvent->Raise();
}

void MenuCinematic::OnBackPressed() {
    // The timer stops first, or it could bring back the button that the skip hides.
    StopSkipTimer();
    OnSkipButtonPressed();
}

void MenuCinematic::OnEndPlayingAnimHide() {
    MenuItem::OnEndPlayingAnimHide();
    StopSkipTimer();
    if (!isSkipCinematic && gameData) gameData->FinishWatchStory();
    isSkipCinematic = true;  // one showing records one story at most
}

}  // namespace Marrowick
