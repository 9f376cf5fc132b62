#include "ui/widgets/Ticker.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UIGraphics.h"
#include "core/GameSettings.h"
#include "ui/SoundSystem.h"

namespace Marrowick {

namespace {
double Now() { return engine::Time::timeAsDouble(); }
}  // namespace

void Ticker::Awake() {
    if (!animator) animator = gameObject()->GetComponent<engine::Animator>();
    if (!Timer) Timer = gameObject()->GetComponentInChildren<engine::Text>(true);
}

void Ticker::OnEnable() {
    StopRoutine(countdown);
    currentTicker = GameSettings::ExtraSeconds;
    countdown = StartRoutine(Countdown());
}

void Ticker::OnDisable() { StopRoutine(countdown); }

void Ticker::SetSuspended(bool suspended) {
    if (suspended_ && !suspended) secondStart_ = Now();
    suspended_ = suspended;
}

void Ticker::Update() {
    if (engine::Input::touchCount() == 0 || !IsCounting() || suspended_) return;
    // A finger on the screen holds the count at its start value; the next second starts when it lifts.
    secondStart_ = Now();
    if (currentTicker != GameSettings::ExtraSeconds) {
        currentTicker = GameSettings::ExtraSeconds;
        ShowCurrent();
    }
}

void Ticker::ShowCurrent() {
    if (Timer) Timer->SetText(std::to_string(currentTicker));
}

engine::Routine Ticker::Countdown() {
    while (currentTicker >= 0) {
        ShowCurrent();
        if (animator) animator->SetTrigger("Tick");
        if (SoundSystem* sound = SoundSystem::Instance()) sound->PlaySFX(SoundIDs::SFX_COUNTDOWN);
        secondStart_ = Now();
        // Small slack so a second of 60 frames of 1/60 s is not a frame late.
        co_await engine::WaitUntil([this] { return !suspended_ && Now() - secondStart_ >= 1.0 - 1e-6; });
        --currentTicker;
    }
    if (ResultEvent) ResultEvent->Raise(true);
}

}  // namespace Marrowick
