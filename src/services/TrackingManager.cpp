#include "services/TrackingManager.h"

#include "core/Logger.h"
#include "services/Records.h"

namespace Marrowick {

namespace {
TrackingManager::Observer& TheObserver() {
    static TrackingManager::Observer o;
    return o;
}
}  // namespace

void TrackingManager::SendEvent(const std::string& eventName, const std::string& eventValue, const std::string& level) {
    std::string line = eventName;
    if (!eventValue.empty()) line += " value=" + eventValue;
    if (!level.empty()) line += " level=" + level;
    Quillfen::Utilities::Logger::Important(line, TAG);
    if (auto& o = TheObserver()) o(eventName, eventValue, level);
}

void TrackingManager::SendImpressionData(const Quillfen::SDK::TrackingImpressionEvent& eventData) {
    Quillfen::Utilities::Logger::Important("impression " + eventData.adUnitId + " " + eventData.adNetwork, TAG);
}

void TrackingManager::SetObserver(Observer observer) { TheObserver() = std::move(observer); }

}  // namespace Marrowick
