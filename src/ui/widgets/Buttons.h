#pragma once
// Buttons with two looks: CustomizeButton (enabled / disabled colour and icon), TabButton (active /
// inactive picture and text colour), RateStar (one of the rating stars), SaveButtonOffer, and
// ButtonPressedSprite (the kit's pressed picture while a button is held).
#include <functional>
#include <memory>
#include <vector>

#include "core/events/Channels.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/gfx/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Graphic;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace Marrowick {

class CustomizeButton : public engine::Behaviour {
public:
    engine::Ref<engine::UIImage> CustomButton;
    engine::Ref<engine::UIImage> ButtonIcon;
    bool forceNativeSize = false;
    std::vector<std::shared_ptr<engine::Sprite>> statusIcon;  // [enabled, disabled]
    std::vector<engine::Color> statusColor;                   // [enabled, disabled]
    bool enable = true;
    std::function<void(CustomizeButton&)> pressedAction;

    void SetEnable(bool value);
    bool Enabled() const { return enable; }
    // Wired to the button's press.
    void OnPressed();
};

class TabButton : public engine::Behaviour {
public:
    static constexpr int ACTIVE = 0;
    static constexpr int DEACTIVE = 1;
    engine::Ref<engine::UIImage> ButtonBG;
    engine::Ref<engine::Text> Content;
    std::vector<std::shared_ptr<engine::Sprite>> StatusSprites;  // [active, inactive]
    std::vector<engine::Color> StatusTextColors;                 // [active, inactive]
    engine::Ref<engine::Button> button;

    void Awake() override;
    // The active tab ignores taps; the others take them.
    void SetActive(bool active);
};

class RateStar : public engine::Behaviour {
public:
    int pos = 0;  // 0 to 4
    IntEvent* rateStarEvent = nullptr;
    engine::Color activeColor{1.0f, 0.784f, 0.239f, 1};
    engine::Color inActiveColor{0.553f, 0.498f, 0.6f, 1};
    engine::Ref<engine::Graphic> img;

    void Awake() override;
    void OnEnable() override;
    void OnClickMe();
    // Every star hears the same channel: the tapped star and those before it stay lit.
    void OnAnotherRate(int p);
};

class SaveButtonOffer : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> objSave;
    engine::Ref<engine::GameObject> objSavePlus;
    void OnEnable() override;
};

// Shows `pressedSprite` on the image while its button is held and moves `content` (label, icon)
// down by `pressedOffset`, as the kit's buttons sink into their lip.
class ButtonPressedSprite : public engine::Behaviour {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::UIImage> image;
    std::shared_ptr<engine::Sprite> pressedSprite;
    engine::Ref<engine::RectTransform> content;
    float pressedOffset = 12;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Show(bool pressed);
    std::shared_ptr<engine::Sprite> normal_;
    engine::Vector2 contentRest_;
    bool shownPressed_ = false;
};

}  // namespace Marrowick
