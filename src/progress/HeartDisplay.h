#pragma once
// What the heart displays share (the header's counter and the hearts popup's row): they follow
// the count through the heart-change channel, credit the refill when shown or when the game
// comes back, and count down to the next heart while the refill runs.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace Marrowick {

class SaveGameData;

class HeartDisplay : public engine::Behaviour {
public:
    SaveGameData* gameData = nullptr;
    engine::Ref<engine::Text> Description;  // the countdown text
    double remainSeconds = 0;

    // Credits the refill, redraws, restarts the countdown.
    void Refresh();
    bool TickerRunning() const { return static_cast<bool>(ticker_); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

protected:
    // Shows the count.
    virtual void Redraw() = 0;
    // Shows or hides the countdown (hidden: no refill running).
    virtual void ShowCountdown(bool show) = 0;

private:
    void StopTicker();
    engine::Routine Ticker();

    engine::RoutineHandle ticker_;
    bool refreshing_ = false;
};

}  // namespace Marrowick
