/*
 * Steps a new player through the overlays of the first level. StartAt arms the counter at -1,
 * focus on the drawing screen moves it to step 0, and closing each overlay advances it by one
 * until it passes 1. Tutorial keeps the counter and the current overlay; TutorialTouch sits on an
 * overlay and reports its closing.
 */
#include "levels/Tutorial.h"

#include "core/OfflineData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "progress/RoundInfo.h"

namespace Marrowick {
using Quillfen::Utilities::OfflineData;

void Tutorial::Awake() {
    instance_ = engine::Ref<Tutorial>(this);
    // Only the key's presence counts, not its stored value.
    disableTutorial = OfflineData::ContainsKey(BASIC_TUTORIAL);
}

void Tutorial::OnDestroy() {
    // A newer instance that has already registered itself is left in place.
    if (instance_.Get() == this) instance_ = nullptr;
}

// The argument is ignored; the level comes from roundInfo.
void Tutorial::StartAt(int) {
    const bool otherLevel = !roundInfo || roundInfo->CurrentLevel() != 0;
    // Done earlier in this session too: level 1 drawn again shows no overlay to take its first stroke.
    const bool done = disableTutorial || OfflineData::ContainsKey(BASIC_TUTORIAL);
    currentStep = done || otherLevel ? MAX_STEPS : BASIC_STEP;
}

void Tutorial::OnMenuFocus(MenuType type) {
    if (type == MenuType::MENU_DRAW) OnStartNextStep();
}

void Tutorial::OnStartNextStep() {
    ++currentStep;
    if (currentStep > 1) return;
    const size_t step = static_cast<size_t>(currentStep);
    if (step < TutorialTemplates.size() && !TutorialTemplates[step].empty())
        if (engine::GameObject* go = engine::Template::InstantiateNamed(TutorialTemplates[step], transform()))
            overlay_ = engine::Ref<engine::GameObject>(go);
    // Runs even when the step has no template.
    RunAction(currentStep);
}

void Tutorial::RunAction(int step) {
    // The marker is saved when the second step starts, so quitting during the first overlay leaves
    // the tutorial to be shown again.
    if (step == 1) {
        OfflineData::SetBool(BASIC_TUTORIAL, true);
    }
}

void Tutorial::NoteBackConsumed() { backFrame_ = static_cast<long long>(engine::Time::frameCount()); }

bool Tutorial::IsOverlayShowing() {
    Tutorial* t = Instance();
    // If the back key closes an overlay in frame 300, this still answers true for the rest of
    // frame 300, although the overlay is already inactive.
    if (backFrame_ == static_cast<long long>(engine::Time::frameCount()))
        return true;  // closed by this frame's back key
    return t && t->overlay_ && t->overlay_->activeInHierarchy();
}

void TutorialTouch::Close() {
    if (isDestroy) return;
    // Set first, so one overlay can't advance the tutorial twice.
    isDestroy = true;
    engine::GameObject* go = gameObject();
    go->SetActive(false);
    engine::Object::Destroy(go);
    if (NextEvent) NextEvent->Raise();
    else if (Tutorial* t = Tutorial::Instance()) t->OnStartNextStep();
}

void TutorialTouch::Update() {
    if (isDestroy) return;
    bool released = false;
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase == engine::TouchPhase::Ended) released = true;
    const bool back = engine::Input::BackPressed();
    // Noted before Close, so code that closing sets off already sees the key as used.
    if (back) Tutorial::NoteBackConsumed();
    if (released || back) Close();
}

}  // namespace Marrowick
