#pragma once
// The first-play tutorial of level 1: two overlays on the drawing screen, each closed by a
// tap (or the back key, which the overlay then keeps from reaching the screen below). The
// marker "BASIC_TUTORIAL" records that it was shown.
#include <string>
#include <vector>

#include "core/events/Channels.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "core/MenuType.h"

namespace engine {
class GameObject;
}

namespace Marrowick {
class RoundInfo;

class Tutorial : public engine::Behaviour {
public:
    static constexpr int BASIC_STEP = -1;
    static constexpr int RIDDLE_STEP = 6;
    static constexpr int MAX_STEPS = 2;
    static constexpr const char* BASIC_TUTORIAL = "BASIC_TUTORIAL";

    static Tutorial* Instance() { return instance_.Get(); }

    RoundInfo* roundInfo = nullptr;
    std::vector<std::string> TutorialTemplates;  // template names by step; "" for none
    std::vector<BasicEvent*> StartTutorialEvent;
    bool disableTutorial = true;
    int currentStep = MAX_STEPS;  // finished until armed

    void Awake() override;
    void OnDestroy() override;
    void StartAt(int step);
    void OnStartNextStep();
    void OnMenuFocus(MenuType type);
    void MoveBackward() { --currentStep; }

    // The overlay on screen, if any.
    engine::GameObject* CurrentOverlay() const { return overlay_.Get(); }
    // Whether an overlay is up (it takes the back key).
    static bool IsOverlayShowing();
    static void NoteBackConsumed();

private:
    void RunAction(int step);
    static inline engine::Ref<Tutorial> instance_;
    static inline long long backFrame_ = -1;
    engine::Ref<engine::GameObject> overlay_;
};

class TutorialTouch : public engine::Behaviour {
public:
    BasicEvent* NextEvent = nullptr;
    bool isDestroy = false;
    void Update() override;
    // Closes the overlay (a tap or the back key).
    void Close();
};

}  // namespace Marrowick
