#pragma once
// Drives the drawing sandbox scene: a one-item level table from `items`, and the N key
// (or NextItem, for a button) to move to the next item with a fresh drawing.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Marrowick {
class DrawController;
class PredictionDialog;
class RoundInfo;

class DrawingSandbox : public engine::Behaviour {
public:
    RoundInfo* roundInfo = nullptr;
    engine::Ref<DrawController> controller;
    engine::Ref<PredictionDialog> dialog;
    std::vector<std::string> items{"apple"};
    int index = 0;

    void Awake() override;
    void Update() override;
    void NextItem();
    void SelectItem(int i);
};

}  // namespace Marrowick
