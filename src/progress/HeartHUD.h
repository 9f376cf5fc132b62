#pragma once
// The heart counter of the headers: "count/cap" with the count coloured, and the countdown to
// the next heart while the refill runs.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Marrowick {

class SaveGameData;

class HeartHUD : public engine::Behaviour {
public:
    SaveGameData* gameData = nullptr;
    engine::Text* HeartInfo = nullptr;
    engine::Ref<engine::GameObject> DescriptionGroup;
    engine::Text* Description = nullptr;
    double remainSeconds = 0;

    // The count wrapped in a colour tag: red at 0, green above the cap, black otherwise.
    static std::string GetHeartColorString(int heart);
    // "{count}/{cap}" with the coloured count.
    static std::string GetHeartInfoText(int hearts);

    // Credits the refill, redraws, restarts the countdown.
    void Refresh();
    void UpdateHeartInfo();
    bool TickerRunning() const { return static_cast<bool>(ticker_); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void StopTicker();
    void ShowCountdown(bool show);
    engine::Routine Ticker();

    engine::RoutineHandle ticker_;
    bool refreshing_ = false;
};

}  // namespace Marrowick
