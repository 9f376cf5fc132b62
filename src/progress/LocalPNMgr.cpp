/*
 * Schedules local notifications for full hearts and the daily reward when the app is paused, and
 * cancels them when it resumes. The manager works out each due time from saved data and passes it
 * to a LocalNotificationQF, which hands the system notifier a delay in seconds. Pause changes are
 * ignored until boot has loaded.
 */
#include "progress/LocalPNMgr.h"

#include <algorithm>

#include "boot/Boot.h"
#include "core/LocalizedTexts.h"
#include "core/Logger.h"
#include "core/OfflineData.h"
#include "core/GameSettings.h"
#include "progress/SaveGameData.h"
#include "sdk/services/notify/SystemNotifier.h"

namespace Marrowick {

using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;

void LocalNotificationQF::ScheduleNotification(DateTime time) {
    // name() is also the key that CancelNotification uses, so the two must agree. A due time
    // already past gives a delay of 0, not a negative one.
    Quillfen::Notify::Notifier().Schedule({name(), LocalizedTexts::GetTextWithID(AlertTitleID),
                                           LocalizedTexts::GetTextWithID(AlertDescriptionID), ToLongDateString(time),
                                           std::max(0.0, SecondsBetween(LocalNow(), time))});
}

void LocalNotificationQF::CancelNotification() { Quillfen::Notify::Notifier().Cancel(name()); }

std::optional<DateTime> LocalPNMgr::FullHeartsTime() const {
    if (!gameData) return std::nullopt;
    const int missing = GameSettings::MaxHearts + GameSettings::ExtraHeartCap - gameData->Hearts();
    // Above the cap nothing is missing either: no time in the past is ever scheduled.
    if (missing <= 0 || gameData->CountDownTime().empty()) return std::nullopt;
    DateTime next;
    if (!TryParseLongDate(gameData->CountDownTime(), next)) {
        Logger::Error("unreadable countdown time", ERROR_TAG);
        return std::nullopt;
    }
    // The running countdown already covers the first missing heart, so only the others add a full
    // BonusHeartTime: with 3 missing, two intervals are added, then the extra minutes as seconds.
    return AddSeconds(next, static_cast<double>(missing - 1) * GameSettings::BonusHeartTime + FULL_EXTRA_MINUTES * 60.0);
}

void LocalPNMgr::ScheduleFullHearts() {
    const std::optional<DateTime> full = FullHeartsTime();
    if (!full) return;
    Logger::Important("Schedule for Full Hearts at: " + ToLongDateString(*full), TAG);
    if (FullHeartsPN) FullHeartsPN->ScheduleNotification(*full);
}

void LocalPNMgr::ScheduleDaily() {
    const std::string text = OfflineData::GetString("RETENTION_DAY", "");
    // Day 7 still gets a reminder and day 8 does not; without gameData only the stored time
    // decides.
    if ((gameData && gameData->RetentionDay() > 7) || text.empty()) return;
    Logger::Important("Schedule for DailyReward at: " + text, TAG);
    DateTime due;
    if (!TryParseLongDate(text, due)) {
        Logger::Error("unreadable daily reward time", ERROR_TAG);
        return;
    }
    if (DailyRewardPN) DailyRewardPN->ScheduleNotification(due);
}

void LocalPNMgr::ScheduleNotifications() {
    ScheduleFullHearts();
    ScheduleDaily();
}

void LocalPNMgr::ClearNotifications() {
    if (FullHeartsPN) FullHeartsPN->CancelNotification();
    if (DailyRewardPN) DailyRewardPN->CancelNotification();
}

void LocalPNMgr::OnApplicationPause(bool paused) {
    Boot* boot = Boot::Instance();
    if (!boot || !boot->IsBootLoaded()) return;
    if (paused) ScheduleNotifications();
    else ClearNotifications();
}

}  // namespace Marrowick
