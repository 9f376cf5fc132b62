#pragma once
// Tracking: every named event goes into a queue that is delivered to the back end in batches
// of MAX_EVENTS, kept on disk in "tracking.bin" and delivered once. A second queue carries the
// cross-promotion events to their own endpoint; ad impressions are posted one by one.
//
//   TrackingManager::SendEvent("press_play_button");
//   TrackingManager::SendEvent("press_hint_button", itemName);
//
// Delivery: a batch stays at the front of its queue until the back end answers it. 200 (and
// any other status below 400) removes it and rewrites the file; a transport error, a 5xx, 408
// or 429 leaves it in front and ends the run, which starts again after a back-off of 10 s
// doubling to 5 min (a resume or a new QFUID tries at once); any other 4xx drops the batch
// with a log line. Nothing is sent while the QFUID is empty. The queue is written to the file
// (temporary file, then rename) at the end of every frame in which it changed and at every
// pause, so a kill loses nothing that was queued in an earlier frame; the back end drops the
// copies of a batch that was stored but not answered by (qfUid, id, timeInMs, eventName).
//
// All of it runs on the main thread. Sending needs an engine (its routines run on a small
// persistent object, TrackingRunner); without one, events are only queued and heard.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/platform/BinaryArchive.h"

namespace Quillfen::SDK {
struct TrackingImpressionEvent;
}
namespace engine {
class WebRequest;
}

namespace Marrowick {

class GameInfo;
class TrackingRunner;

struct TrackingEvent {
    static constexpr std::string_view SerialTypeName = "TrackingEvent";
    std::string eventName;
    std::string value;
    int64_t timeInMs = 0;
    std::string id;
    std::string cfgId;
    std::string appVersion;
    std::string level;
    void Serialize(engine::BinaryArchive& ar) { ar(eventName, value, timeInMs, id, cfgId, appVersion, level); }
    template <class F>
    void Fields(F&& f) {
        f("eventName", eventName);
        f("value", value);
        f("timeInMs", timeInMs);
        f("id", id);
        f("cfgId", cfgId);
        f("appVersion", appVersion);
        f("level", level);
    }
};

// The content of "tracking.bin": the main queue, oldest first.
struct TrackingEventList {
    static constexpr std::string_view SerialTypeName = "TrackingEventList";
    std::vector<TrackingEvent> events;
    void Serialize(engine::BinaryArchive& ar) { ar(events); }
};

// The body of one batch.
struct TrackingMessage {
    std::string bundleId, country, device, platform, qfUid, osVersion, qfSdkVersion;
    std::vector<TrackingEvent> subMessages;
    std::string ToJsonText() const;
};

// What listeners hear of every event, main queue and cross-promotion queue alike.
struct TrackingAppEvent {
    std::string eventName;
    std::string eventValue;
    std::string level;
    std::optional<double> valueToSum;  // eventValue when it reads as a number
    bool crossPromo = false;
    bool queued = true;  // false for SendFBEvent
};

class TrackingManager {
public:
    static constexpr const char* TAG = "[TrackingMgr]";
    static constexpr size_t MAX_QUEUE = 3000;
    static constexpr size_t MAX_EVENTS = 5;
    static constexpr double WAITING_TIME = 10.0;
    static constexpr double MAX_SESSION_INTERRUPTED_TIME = 60.0;
    static constexpr const char* TRACKING_SAVE = "tracking.bin";
    static constexpr const char* impressionURL = "tracking/impression";
    static constexpr const char* xPromoEndpoint = "tracking/xpromo";
    static constexpr const char* CFGID_KEY = "CFGID";
    static constexpr int REQUEST_TIMEOUT = 5;
    static constexpr int IMPRESSION_TIMEOUT = 30;
    // Back-off of a refused batch.
    static constexpr double FIRST_RETRY = 10.0;
    static constexpr double MAX_RETRY = 300.0;
    static constexpr double BATCH_PAUSE = 1.0;
    // Waits before the second and third impression attempts.
    static constexpr double IMPRESSION_RETRY_1 = 2.0;
    static constexpr double IMPRESSION_RETRY_2 = 10.0;

    // ----- the static calls every component uses -----
    // eventValue and level may be empty (absent).
    static void SendEvent(const std::string& eventName, const std::string& eventValue = "",
                          const std::string& level = "");
    static void SendCrossPromoEvent(const std::string& eventName, const std::string& eventValue = "",
                                    const std::string& level = "");
    // An app event for the listeners only (nothing is queued).
    static void SendFBEvent(const std::string& eventName, const std::string& eventValue = "");
    // Sent at once, its own routine: up to 3 attempts.
    static void SendImpressionData(const Quillfen::SDK::TrackingImpressionEvent& eventData);

    // Every event is heard by the listeners (the social layer's app-event log, tests). A
    // listener may remove itself (or another) while being called. Returns its id.
    using Listener = std::function<void(const TrackingAppEvent&)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    // One listener slot of its own (empty: none), kept for the tests that watch names.
    using Observer = std::function<void(const std::string& name, const std::string& value, const std::string& level)>;
    static void SetObserver(Observer observer);

    // ----- the manager -----
    static TrackingManager& Instance();
    enum Lane { MAIN = 0, XPROMO = 1 };

    void Initialize(const GameInfo& gameInfo);
    void SetGameInfo(const GameInfo& gameInfo) { Initialize(gameInfo); }
    void SetQFUID(const std::string& uid);
    void SetCFGID(const std::string& cfgId);
    const std::string& CfgId() const { return cfgId; }
    const std::string& SessionId() const { return id; }
    const std::string& QFUID() const { return qfUID; }

    // The main queue, loaded from "tracking.bin" on first use.
    std::deque<TrackingEvent>& GetQueue();
    const std::deque<TrackingEvent>& XPromoQueue() const { return xPromoQueue; }
    // Events of the main queue's front that are in a request now.
    size_t InFlight() const { return inFlight[MAIN]; }
    bool IsSendingEvent() const { return isSending[MAIN]; }
    bool IsBackingOff() const { return backoff[MAIN].active; }
    double CurrentBackoff() const { return backoff[MAIN].delay; }

    void StartCheckSendEvents(bool forceSendAll);
    void StartCheckSendXPromoEvents(bool forceSendAll);
    void GenerateUID();
    // Writes the main queue to "tracking.bin", or deletes the file when the queue is empty.
    void SaveTrackingEvents();
    void OnApplicationPause(bool paused);

    // Forgets the queues, the session and the kept settings (a new run in the same process).
    void Reset();

private:
    friend class TrackingRunner;
    TrackingManager();

    struct Backoff {
        bool active = false;
        double delay = 0;  // the last wait; 0 before the first failure
    };

    void Queue(Lane lane, const std::string& eventName, const std::string& eventValue, const std::string& level);
    void Notify(const TrackingAppEvent& event);
    TrackingEvent MakeEvent(const std::string& eventName, const std::string& eventValue, const std::string& level);
    void StartCheck(Lane lane, bool forceSendAll);
    std::deque<TrackingEvent>& LaneQueue(Lane lane) { return lane == MAIN ? GetQueue() : xPromoQueue; }
    std::string Endpoint(Lane lane) const;
    engine::Routine WaitThenCheck(Lane lane, double seconds, bool isRetry);
    engine::Routine StartSendingEvents(Lane lane);
    engine::Routine SendingImpressionEvent(std::string body);
    // Ends the run's pending starts and flags (the runner is gone, or a reset).
    void ForgetRuns();
    TrackingRunner* Runner();
    // The queue was changed: written to the file at the end of the frame.
    void MarkDirty() { dirty = true; }
    void SaveIfDirty();

    std::deque<TrackingEvent> queue;
    bool queueLoaded = false;
    std::deque<TrackingEvent> xPromoQueue;
    bool isSending[2] = {false, false};
    // Pending delayed start of each lane (its routine), empty when none.
    engine::RoutineHandle waitingStart[2];
    Backoff backoff[2];
    size_t inFlight[2] = {0, 0};
    std::string qfUID;
    std::string id;
    std::string cfgId;
    std::string appVersion;
    bool initialized = false;
    std::string baseURL, token, trackingEventAPI = "tracking/events";
    // When the app was last paused or the session id made (UTC instant).
    int64_t startPauseTimeMs = 0;
    int64_t lastStampMs = 0;
    bool dirty = false;
    int runGeneration = 0;
};

}  // namespace Marrowick
