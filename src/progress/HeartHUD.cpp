#include "progress/HeartHUD.h"

#include "core/Utils.h"
#include "core/events/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIGraphics.h"
#include "levels/GameSettings.h"
#include "progress/LocalClock.h"
#include "progress/SaveGameData.h"
#include "progress/ServiceHooks.h"

namespace Marrowick {
using Quillfen::Utilities::Utils;

std::string HeartHUD::GetHeartColorString(int heart) {
    const char* color = heart == 0 ? "#FF7A7A" : heart > GameSettings::HeartCap() ? "#1FB315" : "#000000";
    return std::string("<color=") + color + ">" + std::to_string(heart) + "</color>";
}

std::string HeartHUD::GetHeartInfoText(int hearts) {
    return GetHeartColorString(hearts) + "/" + std::to_string(GameSettings::HeartCap());
}

void HeartHUD::Awake() {
    // The counter follows every change of the count (a heart spent, a reward, the refill).
    if (gameData && gameData->HeartChangedEvent)
        ListenAtRunTime<BasicEventListener>(this, gameData->HeartChangedEvent, [this] {
            if (isActiveAndEnabled() && !refreshing_) Refresh();
        });
}

void HeartHUD::OnEnable() { Refresh(); }
void HeartHUD::OnDisable() { StopTicker(); }

void HeartHUD::OnApplicationPause(bool paused) {
    if (paused) StopTicker();
    else if (isActiveAndEnabled()) Refresh();
}

void HeartHUD::UpdateHeartInfo() {
    if (HeartInfo && gameData) HeartInfo->SetText(GetHeartInfoText(gameData->Hearts()));
}

void HeartHUD::Refresh() {
    if (!gameData) return;
    refreshing_ = true;
    gameData->RefreshHeart();
    refreshing_ = false;
    UpdateHeartInfo();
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

void HeartHUD::ShowCountdown(bool show) {
    if (DescriptionGroup) DescriptionGroup->SetActive(show);
}

void HeartHUD::StopTicker() {
    if (ticker_) StopRoutine(ticker_);
    ticker_ = {};
}

engine::Routine HeartHUD::Ticker() {
    ShowCountdown(true);
    while (remainSeconds > 0) {
        std::string text = ServiceHooks::Localize("NEXT_HEART");
        const std::string time = Utils::GetTimeString(remainSeconds);
        if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, time);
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
