/*
 * Builds a level table with one level per item and steps through it, wrapping at the end. Awake
 * has to fill the table before SelectItem sets a level by index.
 */
#include "recognition/DrawingSandbox.h"

#include "drawing/DrawController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "recognition/GuessRig.h"
#include "recognition/PredictionDialog.h"

namespace Marrowick {

void DrawingSandbox::Awake() {
    // NextItem divides by the item count, so the list must not be empty.
    if (items.empty()) items = {"apple"};
    std::vector<LevelInfoParams> table;
    for (const auto& item : items) table.push_back({item, "", "", ""});
    GameSettings::Levels = std::move(table);
    if (roundInfo && roundInfo->catalogs.empty())
        roundInfo->catalogs = GuessRig::ReadLabels(GuessRig::BuiltInLabelsPath());
    SelectItem(index);
}

void DrawingSandbox::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::N)) NextItem();
}

void DrawingSandbox::NextItem() { SelectItem((index + 1) % static_cast<int>(items.size())); }

void DrawingSandbox::SelectItem(int i) {
    if (items.empty()) return;
    // The added count brings negative numbers into range: with 3 items, -1 becomes 2 and 3 becomes
    // 0.
    index = ((i % static_cast<int>(items.size())) + static_cast<int>(items.size())) % static_cast<int>(items.size());
    if (roundInfo) roundInfo->SetLevel(index);
    if (controller) {
        controller->isCorrect = false;
        controller->Clear();
    }
    if (dialog && dialog->isActiveAndEnabled()) {
        // Re-enabling rebuilds the prompt for the new item.
        dialog->SetEnabled(false);
        dialog->SetEnabled(true);
    }
}

}  // namespace Marrowick
