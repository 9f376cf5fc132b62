#pragma once
// A character of a level template; the one with autoTriggerDialog says the level's line
// when the in-game menu gets the focus, and opens the drawing screen once it is read.
#include <string>

#include "engine/core/Component.h"
#include "core/MenuType.h"

namespace Marrowick {

class RoundInfo;
class MenuTypeEvent;

class Character : public engine::Behaviour {
public:
    RoundInfo* roundInfo = nullptr;
    std::string defaultTrigger = "idle";
    bool autoTriggerDialog = false;
    // The menu manager's focus and defocus channels; the holder's focus channel when unset.
    MenuTypeEvent* MenuFocus = nullptr;
    MenuTypeEvent* MenuDefocus = nullptr;

    void OnMenuFocus(MenuType type);
    // The in-game menu lost the focus (pause, leaving the level): the line stops.
    void OnMenuDefocus(MenuType type);
    void TriggerDialog();
    // The line with its item name coloured in and "\n" pairs turned into line breaks.
    std::string ProcessContent(const std::string& content) const;
    void OnDialogDone();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CancelLine();
};

}  // namespace Marrowick
