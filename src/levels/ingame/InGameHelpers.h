/*
 * Gives the screens a common level number and null-tolerant calls for fades and visibility.
 */
#pragma once
// Small helpers the in-game screens share.
#include <functional>

#include "engine/core/GameObject.h"
#include "progress/RoundInfo.h"
#include "ui/Transition.h"

namespace Marrowick::InGameHelpers {

inline constexpr const char* TAG = "[Quillfen]";

// The stored level counts from zero: 4 is shown as 5, and a null r gives 0.
inline int LevelNumber(const RoundInfo* r) { return r ? r->CurrentLevel() + 1 : 0; }

inline void FadeIn(std::function<void()> done) {
    // Without a Transition, done runs at once, so steps chained behind a fade still happen.
    if (Transition* t = Transition::Instance()) t->TriggerTransitionIn(std::move(done));
    else if (done) done();
}
inline void FadeOut(std::function<void()> done = {}) {
    if (Transition* t = Transition::Instance()) t->TriggerTransitionOut(std::move(done));
    else if (done) done();
}
inline void Show(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace Marrowick::InGameHelpers
