#pragma once
// A button that plays a rewarded video. It is offered (interactable) only while a video is
// ready: it registers for the mediation's "loaded" callbacks while enabled, and greys out
// as soon as the kept video is gone (shown elsewhere, expired).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Material;
class UIImage;
}  // namespace engine

namespace Marrowick {

class RewardedVideoButton : public engine::Behaviour {
public:
    engine::Ref<engine::Button> button;
    std::function<void(bool)> rewardedCallback;
    std::function<void()> closeCallback;
    std::shared_ptr<engine::Material> grayscaleMaterial;
    std::vector<engine::Ref<engine::UIImage>> grayScaleImages;
    std::shared_ptr<engine::Material> sharedMaterial;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnButtonClick();
    void OnRewardedReady();
    void RegisterCallbacks(std::function<void(bool)> rewarded, std::function<void()> closed);
    void UpdateGrayScaleGroup();
    bool IsOffered() const;

private:
    void SetOffered(bool offered);
};

}  // namespace Marrowick
