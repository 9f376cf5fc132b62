#pragma once
// Local notifications prepared when the app is paused: when the hearts will be full again and
// when the daily reward is due. They go to the system notifier (sdk/services/notify), which on
// the desktop logs them; they are cancelled when the app comes back.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "progress/LocalClock.h"

namespace Marrowick {

class SaveGameData;

class LocalNotificationQF : public engine::DataAsset {
public:
    std::string AlertTitleID;        // localisation key of the title
    std::string AlertDescriptionID;  // localisation key of the text

    void ScheduleNotification(DateTime time);
    void CancelNotification();
};

class LocalPNMgr : public engine::Behaviour {
public:
    static constexpr int FULL_EXTRA_MINUTES = 30;
    static constexpr const char* TAG = "[LocalNotification]";
    static constexpr const char* ERROR_TAG = "[LocalPN]";

    SaveGameData* gameData = nullptr;
    LocalNotificationQF* DailyRewardPN = nullptr;
    LocalNotificationQF* FullHeartsPN = nullptr;

    void ScheduleNotifications();
    void ClearNotifications();
    // When the hearts are full again; none when nothing is missing (also above the cap) or no
    // refill is running.
    std::optional<DateTime> FullHeartsTime() const;
    void ScheduleFullHearts();
    void ScheduleDaily();
    void OnApplicationPause(bool paused) override;
};

}  // namespace Marrowick
