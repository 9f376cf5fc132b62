#include "progress/HeartDisplay.h"

#include "core/LocalizedTexts.h"
#include "core/Utils.h"
#include "core/events/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIGraphics.h"
#include "progress/LocalClock.h"
#include "progress/SaveGameData.h"

namespace Marrowick {
using Quillfen::Utilities::Utils;

void HeartDisplay::Awake() {
    // The display follows every change of the count (a heart spent, a reward, the refill).
    if (gameData && gameData->HeartChangedEvent)
        ListenAtRunTime<BasicEventListener>(this, gameData->HeartChangedEvent, [this] {
            if (isActiveAndEnabled() && !refreshing_) Refresh();
        });
}

void HeartDisplay::OnEnable() { Refresh(); }
void HeartDisplay::OnDisable() { StopTicker(); }

void HeartDisplay::OnApplicationPause(bool paused) {
    if (paused) StopTicker();
    else if (isActiveAndEnabled()) Refresh();
}

void HeartDisplay::Refresh() {
    if (!gameData) return;
    refreshing_ = true;
    const int hearts = gameData->Hearts();
    const std::string countDown = gameData->CountDownTime();
    gameData->RefreshHeart();
    // What the refill gave is kept (callers save): a clock set back must not take it again.
    if (gameData->Hearts() != hearts || gameData->CountDownTime() != countDown) gameData->SaveLocal();
    refreshing_ = false;
    Redraw();
    StopTicker();
    remainSeconds = 0;
    const std::string& moment = gameData->CountDownTime();
    if (moment.find_first_not_of(" \t\r\n") != std::string::npos) {
        DateTime m;
        if (TryParseLongDate(moment, m)) remainSeconds = SecondsBetween(LocalNow(), m);
    }
    if (remainSeconds > 0 && gameObject()->activeInHierarchy()) ticker_ = StartRoutine(Ticker());
    else ShowCountdown(false);
}

void HeartDisplay::StopTicker() {
    if (ticker_) StopRoutine(ticker_);
    ticker_ = {};
}

engine::Routine HeartDisplay::Ticker() {
    ShowCountdown(true);
    while (remainSeconds > 0) {
        const std::string text = LocalizedTexts::Format(LocalizedTexts::GetTextWithID("NEXT_HEART"),
                                                        Utils::GetTimeString(remainSeconds));
        if (Description) Description->SetText(text);
        remainSeconds -= 1;
        co_await engine::WaitForSeconds{1};
    }
    ShowCountdown(false);
    ticker_ = {};
    // Credits the heart (the change event tells the other displays) and starts the next
    // countdown; also when the refill moment is still a fraction of a second away.
    Refresh();
}

}  // namespace Marrowick
