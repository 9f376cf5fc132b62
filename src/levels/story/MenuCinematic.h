#pragma once
// The menu over a playing cinematic: a skip button after a delay, the back key skips at once;
// a cinematic that played to its end counts as a watched story.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/MenuItem.h"

namespace Marrowick {

class SaveGameData;

class MenuCinematic : public MenuItem {
public:
    SaveGameData* gameData = nullptr;
    engine::Ref<engine::GameObject> SkipButton;
    BasicEvent* SkipCinematicEvent = nullptr;
    float DelayTimeForShowingSkip = 3;
    bool isSkipCinematic = false;

    MenuType GetMenuType() override { return MenuType::MENU_CINEMATIC; }
    void OnStartPlayingAnimShow() override;
    void OnEndPlayingAnimHide() override;
    void OnBackPressed() override;
    void OnSkipButtonPressed();
    // The cinematic reached its own end: a later skip would end it a second time.
    void OnCinematicEnded() { ended_ = true; }

    void Awake() override;

private:
    engine::Routine SkipTimer();
    void StopSkipTimer();

    engine::RoutineHandle skipTimer_;
    bool ended_ = false;
};

}  // namespace Marrowick
