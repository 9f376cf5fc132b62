/*
 * Formats the heart count for a header and toggles the countdown group, while HeartDisplay decides
 * when, through Redraw and ShowCountdown.
 */
#include "progress/HeartHUD.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIGraphics.h"
#include "core/GameSettings.h"
#include "progress/SaveGameData.h"

namespace Marrowick {

std::string HeartHUD::GetHeartColorString(int heart) {
    // The cap itself still counts as normal: with a cap of 5, 5 is black and 6 is green.
    const char* color = heart == 0 ? "#FF7A7A" : heart > GameSettings::HeartCap() ? "#1FB315" : "#000000";
    return std::string("<color=") + color + ">" + std::to_string(heart) + "</color>";
}

std::string HeartHUD::GetHeartInfoText(int hearts) {
    return GetHeartColorString(hearts) + "/" + std::to_string(GameSettings::HeartCap());
}

void HeartHUD::UpdateHeartInfo() {
    if (HeartInfo && gameData) HeartInfo->SetText(GetHeartInfoText(gameData->Hearts()));
}

void HeartHUD::ShowCountdown(bool show) {
    if (DescriptionGroup) DescriptionGroup->SetActive(show);
}

}  // namespace Marrowick
