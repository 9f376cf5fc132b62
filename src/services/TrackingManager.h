#pragma once
// The one seam through which the game records tracking events. For now it only logs
// each event ("[Tracking] name value level"); the tracking service fills it later
// (queue, file, batches) without changing the call.
//
//   TrackingManager::SendEvent("press_play_button");
//   TrackingManager::SendEvent("completed_level_", "", std::to_string(levelNumber));
#include <functional>
#include <string>

namespace Quillfen::SDK {
struct TrackingImpressionEvent;
}

namespace Marrowick {

class TrackingManager {
public:
    static constexpr const char* TAG = "[Tracking]";

    // eventValue and level may be empty (absent).
    static void SendEvent(const std::string& eventName, const std::string& eventValue = "",
                          const std::string& level = "");

    // One ad impression, sent at once (for now logged).
    static void SendImpressionData(const Quillfen::SDK::TrackingImpressionEvent& eventData);

    // Tests watch the events through this (empty: nobody watches).
    using Observer = std::function<void(const std::string& name, const std::string& value, const std::string& level)>;
    static void SetObserver(Observer observer);
};

}  // namespace Marrowick
