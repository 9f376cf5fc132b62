#pragma once
// Plays the episode scene's cinematics: a trigger fired on the scene's animation controller
// while a dedicated camera takes over the view.
#include <string>

#include "core/Singletons.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace Marrowick {

class StringEventListener;
class BasicEventListener;

class CinematicController : public Quillfen::Utilities::SingletonComponent<CinematicController> {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> cinematicCamera;
    engine::Ref<engine::GameObject> saveMainCamera;
    std::string triggerValue;

    void OnCinematicTriggered(const std::string& trigger);
    void OnSwitchCamera();
    void OnSkipButtonPressed();

    void Awake() override;
    void Start() override;
};

}  // namespace Marrowick
