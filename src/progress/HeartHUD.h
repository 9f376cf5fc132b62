#pragma once
// The heart counter of the headers: "count/cap" with the count coloured, and the countdown to
// the next heart while the refill runs.
#include <string>

#include "engine/core/Object.h"
#include "progress/HeartDisplay.h"

namespace engine {
class GameObject;
}

namespace Marrowick {

class HeartHUD : public HeartDisplay {
public:
    engine::Ref<engine::Text> HeartInfo;
    engine::Ref<engine::GameObject> DescriptionGroup;

    // The count wrapped in a colour tag: red at 0, green above the cap, black otherwise.
    static std::string GetHeartColorString(int heart);
    // "{count}/{cap}" with the coloured count.
    static std::string GetHeartInfoText(int hearts);

    void UpdateHeartInfo();

protected:
    void Redraw() override { UpdateHeartInfo(); }
    void ShowCountdown(bool show) override;
};

}  // namespace Marrowick
