#pragma once
// Small helpers the popups share.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/UIGraphics.h"
#include "services/CrossPromo.h"
#include "ui/UIManager.h"

namespace Marrowick::PopupHelpers {

inline void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
inline void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
inline UIManager* UI() { return UIManager::Instance(); }
// Fills a popup's promotion button (when it has one) with the next promoted game.
inline void ShowCrossPromo(const engine::Ref<engine::GameObject>& holder) {
    if (holder)
        if (auto* button = holder->GetComponent<CrossPromoButton>()) CrossPromo::Instance()->UpdateButton(button);
}

}  // namespace Marrowick::PopupHelpers
