#include "services/TrackingManager.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <random>

#include "core/GameInfo.h"
#include "core/Logger.h"
#include "core/OfflineData.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/platform/WebRequest.h"
#include "services/DeviceInfo.h"
#include "services/QuillfenSDK.h"
#include "services/Records.h"
#include "services/Requests.h"

namespace Marrowick {

using Quillfen::SDK::DeviceInfo;
using Quillfen::SDK::QuillfenSDK;
using Quillfen::SDK::ResponseKind;
using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;
using FileUtils = Quillfen::Utilities::Utils;
using RequestUtils = Quillfen::SDK::Utils;

// The manager's routines and the app's pause; a persistent object of the running engine.
class TrackingRunner : public engine::Behaviour {
public:
    static TrackingRunner* Get(bool create) {
        if (instance_) return instance_.Get();
        engine::Engine* e = engine::Engine::Current();
        if (!create || !e || e->quitRequested() || e->tearingDown()) return nullptr;
        auto* go = engine::GameObject::Create("TrackingRunner");
        engine::Object::DontDestroyOnLoad(go);
        instance_ = engine::Ref<TrackingRunner>(go->AddComponent<TrackingRunner>());
        return instance_.Get();
    }
    void LateUpdate() override { TrackingManager::Instance().SaveIfDirty(); }
    void OnApplicationPause(bool paused) override { TrackingManager::Instance().OnApplicationPause(paused); }
    void OnDestroy() override {
        if (instance_.Get() != this) return;
        instance_.Reset();
        // The engine ends: what was queued is on disk, and the next engine reads it again.
        TrackingManager& m = TrackingManager::Instance();
        m.ForgetRuns();
        if (m.queueLoaded) m.SaveTrackingEvents();
        m.queue.clear();
        m.queueLoaded = false;
    }

private:
    static inline engine::Ref<TrackingRunner> instance_;
};

namespace {

struct ListenerEntry {
    int id;
    TrackingManager::Listener fn;
};
std::vector<ListenerEntry>& Listeners() {
    static std::vector<ListenerEntry> list;
    return list;
}
int& NextListenerId() {
    static int next = 1;
    return next;
}
TrackingManager::Observer& TheObserver() {
    static TrackingManager::Observer o;
    return o;
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(engine::WallClock::Now().time_since_epoch()).count();
}

std::string NewGuid() {
    static std::mt19937_64 rng{std::random_device{}() ^ static_cast<uint64_t>(NowMs())};
    const uint64_t a = rng(), b = rng();
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xfff),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3fff)),
                  static_cast<unsigned long long>(b & 0xffffffffffffULL));
    return text;
}

std::optional<double> AsNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double v = 0;
    const char* end = text.data() + text.size();
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no double from_chars: strtod (the "C" locale there)
    // without what from_chars refuses: leading spaces, a plus sign, hexadecimal.
    const char c = text[0];
    if (c == '+' || std::isspace(static_cast<unsigned char>(c)) || text.find_first_of("xX") != std::string::npos)
        return std::nullopt;
    char* p = nullptr;
    v = std::strtod(text.c_str(), &p);
    if (p != end) return std::nullopt;
#else
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
#endif
    return v;
}

// Statuses after which the same batch may succeed later.
bool Retryable(long code) { return code == 0 || code >= 500 || code == 408 || code == 429; }

}  // namespace

std::string TrackingMessage::ToJsonText() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["bundleId"] = bundleId;
    j["country"] = country;
    j["device"] = device;
    j["platform"] = platform;
    j["qfUid"] = qfUid;
    j["osVersion"] = osVersion;
    j["qfSdkVersion"] = qfSdkVersion;
    j["subMessages"] = nlohmann::ordered_json::array();
    for (const TrackingEvent& e : subMessages) j["subMessages"].push_back(Quillfen::SDK::ToJson(e));
    return j.dump();
}

TrackingManager& TrackingManager::Instance() {
    static TrackingManager manager;
    return manager;
}

TrackingManager::TrackingManager() {
    cfgId = OfflineData::GetString(CFGID_KEY, "localConfig");
    GenerateUID();
}

void TrackingManager::Reset() {
    ForgetRuns();
    queue.clear();
    queueLoaded = false;
    xPromoQueue.clear();
    qfUID.clear();
    id.clear();
    appVersion.clear();
    baseURL.clear();
    token.clear();
    trackingEventAPI = "tracking/events";
    initialized = false;
    startPauseTimeMs = 0;
    lastStampMs = 0;
    dirty = false;
    cfgId = OfflineData::GetString(CFGID_KEY, "localConfig");
    GenerateUID();
}

void TrackingManager::ForgetRuns() {
    ++runGeneration;
    TrackingRunner* runner = TrackingRunner::Get(false);
    for (int lane = 0; lane < 2; ++lane) {
        if (runner && waitingStart[lane]) runner->StopRoutine(waitingStart[lane]);
        waitingStart[lane] = {};
        isSending[lane] = false;
        inFlight[lane] = 0;
        backoff[lane] = {};
    }
}

TrackingRunner* TrackingManager::Runner() { return TrackingRunner::Get(true); }

void TrackingManager::Initialize(const GameInfo& gameInfo) {
    baseURL = gameInfo.BaseURL();
    token = gameInfo.quillfenToken;
    trackingEventAPI = gameInfo.trackingEventAPI;
    appVersion = gameInfo.buildVersion + "-" + gameInfo.buildNumber;
    initialized = true;
    // Events of this run queued before the build was known get its version now.
    for (auto* q : {&GetQueue(), &xPromoQueue})
        for (TrackingEvent& e : *q)
            if (e.appVersion.empty()) e.appVersion = appVersion;
    Runner();
}

void TrackingManager::SetQFUID(const std::string& uid) {
    qfUID = uid;
    for (Lane lane : {MAIN, XPROMO}) {
        if (backoff[lane].active) {
            if (TrackingRunner* runner = TrackingRunner::Get(false)) runner->StopRoutine(waitingStart[lane]);
            waitingStart[lane] = {};
            backoff[lane].active = false;
        }
        StartCheck(lane, true);
    }
}

void TrackingManager::SetCFGID(const std::string& value) { cfgId = value; }

// ----- queuing -----

void TrackingManager::SendEvent(const std::string& eventName, const std::string& eventValue, const std::string& level) {
    Instance().Queue(MAIN, eventName, eventValue, level);
}

void TrackingManager::SendCrossPromoEvent(const std::string& eventName, const std::string& eventValue,
                                          const std::string& level) {
    Instance().Queue(XPROMO, eventName, eventValue, level);
}

void TrackingManager::SendFBEvent(const std::string& eventName, const std::string& eventValue) {
    Instance().Notify({eventName, eventValue, "", AsNumber(eventValue), false, false});
}

TrackingEvent TrackingManager::MakeEvent(const std::string& eventName, const std::string& eventValue,
                                         const std::string& level) {
    TrackingEvent e;
    e.eventName = eventName;
    e.value = eventValue;
    // Strictly increasing within a run: the back end takes (qfUid, id, timeInMs, eventName) for
    // one event, so two events of one name in the same millisecond must not share a stamp.
    e.timeInMs = std::max(FileUtils::GetTimeStamp(), lastStampMs + 1);
    lastStampMs = e.timeInMs;
    e.id = id;
    e.cfgId = cfgId;
    e.appVersion = appVersion;
    e.level = level;
    return e;
}

void TrackingManager::Queue(Lane lane, const std::string& eventName, const std::string& eventValue,
                            const std::string& level) {
    Logger::Important(
        eventName + (eventValue.empty() ? "" : " value=" + eventValue) + (level.empty() ? "" : " level=" + level),
        "[Tracking]");
    Notify({eventName, eventValue, level, AsNumber(eventValue), lane == XPROMO});
    std::deque<TrackingEvent>& q = LaneQueue(lane);
    q.push_back(MakeEvent(eventName, eventValue, level));
    // Both queues are capped: the oldest goes (a copy of it may be in a request already).
    if (q.size() > MAX_QUEUE) {
        q.pop_front();
        if (inFlight[lane] > 0) --inFlight[lane];
    }
    if (lane == MAIN) MarkDirty();
    Runner();
    StartCheck(lane, false);
}

void TrackingManager::Notify(const TrackingAppEvent& event) {
    if (!event.crossPromo && event.queued)
        if (Observer o = TheObserver()) o(event.eventName, event.eventValue, event.level);
    // Over a copy: a listener may remove itself or another one while it is called.
    const std::vector<ListenerEntry> copy = Listeners();
    for (const ListenerEntry& entry : copy) {
        const auto& live = Listeners();
        if (std::none_of(live.begin(), live.end(), [&](const ListenerEntry& l) { return l.id == entry.id; })) continue;
        entry.fn(event);
    }
}

int TrackingManager::AddListener(Listener listener) {
    const int listenerId = NextListenerId()++;
    Listeners().push_back({listenerId, std::move(listener)});
    return listenerId;
}

void TrackingManager::RemoveListener(int listenerId) {
    auto& list = Listeners();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const ListenerEntry& l) { return l.id == listenerId; }),
               list.end());
}

void TrackingManager::SetObserver(Observer observer) { TheObserver() = std::move(observer); }

// ----- the queue and its file -----

std::deque<TrackingEvent>& TrackingManager::GetQueue() {
    if (queueLoaded) return queue;
    queueLoaded = true;
    queue.clear();
    if (FileUtils::IsSaveFileExist(TRACKING_SAVE)) {
        try {
            TrackingEventList list = FileUtils::LoadFile<TrackingEventList>(TRACKING_SAVE);
            const size_t skip = list.events.size() > MAX_QUEUE ? list.events.size() - MAX_QUEUE : 0;
            queue.assign(list.events.begin() + static_cast<std::ptrdiff_t>(skip), list.events.end());
        } catch (const std::exception& e) {
            Logger::Error(e.what(), Logger::TAG);
        }
    }
    return queue;
}

void TrackingManager::SaveTrackingEvents() {
    // Through the loader: a save before the first read must not delete the stored events.
    std::deque<TrackingEvent>& q = GetQueue();
    dirty = false;
    if (q.empty()) {
        if (FileUtils::IsSaveFileExist(TRACKING_SAVE)) FileUtils::DeleteSaveFile(TRACKING_SAVE);
        return;
    }
    TrackingEventList list;
    list.events.assign(q.begin(), q.end());
    if (!FileUtils::SaveFile(list, TRACKING_SAVE))
        Logger::Error("[TrackingEvents]: the queue could not be written", TAG);
}

void TrackingManager::SaveIfDirty() {
    if (dirty) SaveTrackingEvents();
}

// ----- sessions and the app's pause -----

void TrackingManager::GenerateUID() {
    const int64_t now = NowMs();
    if (id.empty() || now - startPauseTimeMs > static_cast<int64_t>(MAX_SESSION_INTERRUPTED_TIME * 1000)) {
        id = NewGuid();
        startPauseTimeMs = now;
    }
}

void TrackingManager::OnApplicationPause(bool paused) {
    if (paused) {
        startPauseTimeMs = NowMs();
        SaveTrackingEvents();
        return;
    }
    GenerateUID();
    // Back: a refused batch is tried again at once.
    for (Lane lane : {MAIN, XPROMO}) {
        if (backoff[lane].active) {
            if (TrackingRunner* runner = TrackingRunner::Get(false)) runner->StopRoutine(waitingStart[lane]);
            waitingStart[lane] = {};
            backoff[lane].active = false;
        }
        StartCheck(lane, true);
    }
}

// ----- sending -----

void TrackingManager::StartCheckSendEvents(bool forceSendAll) { StartCheck(MAIN, forceSendAll); }
void TrackingManager::StartCheckSendXPromoEvents(bool forceSendAll) { StartCheck(XPROMO, forceSendAll); }

std::string TrackingManager::Endpoint(Lane lane) const {
    return baseURL + (lane == MAIN ? trackingEventAPI : std::string(xPromoEndpoint));
}

void TrackingManager::StartCheck(Lane lane, bool forceSendAll) {
    // A refused batch waits out its back-off; the pending retry starts the next run.
    if (backoff[lane].active) return;
    TrackingRunner* runner = Runner();
    if (!runner) return;
    std::deque<TrackingEvent>& q = LaneQueue(lane);
    if (q.size() >= MAX_EVENTS || forceSendAll) {
        if (isSending[lane]) return;
        if (waitingStart[lane]) {
            runner->StopRoutine(waitingStart[lane]);
            waitingStart[lane] = {};
        }
        runner->StartRoutine(StartSendingEvents(lane));
    } else if (!waitingStart[lane] && !q.empty()) {
        waitingStart[lane] = runner->StartRoutine(WaitThenCheck(lane, WAITING_TIME, false));
    }
}

engine::Routine TrackingManager::WaitThenCheck(Lane lane, double seconds, bool isRetry) {
    co_await engine::WaitForSecondsRealtime{static_cast<float>(seconds)};
    waitingStart[lane] = {};
    if (isRetry) backoff[lane].active = false;
    StartCheck(lane, true);
}

engine::Routine TrackingManager::StartSendingEvents(Lane lane) {
    if (qfUID.empty()) {
        Logger::Info("Don't have qfUID", TAG);
        co_return;
    }
    if (!initialized || baseURL.empty()) co_return;
    isSending[lane] = true;
    const int generation = runGeneration;
    const bool online = QuillfenSDK::IsInternetConnected();
    if (!online) Logger::Error("Cannot send event when you're offline", TAG);
    std::deque<TrackingEvent>& q = LaneQueue(lane);
    auto removeBatch = [this, lane, &q] {
        const size_t n = std::min(inFlight[lane], q.size());
        q.erase(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(n));
        inFlight[lane] = 0;
        if (lane == MAIN) SaveTrackingEvents();
    };
    while (online && !q.empty()) {
        const size_t n = std::min(MAX_EVENTS, q.size());
        TrackingMessage message;
        message.bundleId = QuillfenSDK::Platform().ApplicationIdentifier();
        DeviceInfo& device = DeviceInfo::Instance();
        message.country = device.Country();
        message.device = device.DeviceModel();
        message.platform = device.Platform();
        message.qfUid = qfUID;
        message.osVersion = device.OsVersion();
        message.qfSdkVersion = QuillfenSDK::GetVersion();
        message.subMessages.assign(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(n));
        inFlight[lane] = n;
        const std::string body = message.ToJsonText();
        Logger::Info("[TrackingMgr]Data Send: " + body, TAG);
        auto request = RequestUtils::GetRequest(Endpoint(lane), "POST", token,
                                                std::vector<uint8_t>(body.begin(), body.end()), REQUEST_TIMEOUT);
        request->SendWebRequest();
        co_await request;
        if (generation != runGeneration) co_return;  // reset while the request ran
        const long code = request->ResponseCode();
        const ResponseKind kind = RequestUtils::Judge(*request);
        if (kind == ResponseKind::Success) {
            Logger::Info("Send Event successful", TAG);
            backoff[lane].delay = 0;
            removeBatch();
        } else if (kind == ResponseKind::Other) {
            Logger::Warning("Server response with code : " + std::to_string(code), TAG);
            backoff[lane].delay = 0;
            removeBatch();
        } else if (!Retryable(code)) {
            Logger::Error(std::to_string(code) + " - Send event Error: " + request->Error() + " (batch of " +
                              std::to_string(n) + " dropped)",
                          TAG);
            removeBatch();
        } else {
            Logger::Error(std::to_string(code) + " - Send event Error: " + request->Error(), TAG);
            inFlight[lane] = 0;
            Backoff& b = backoff[lane];
            b.delay = b.delay <= 0 ? FIRST_RETRY : std::min(b.delay * 2, MAX_RETRY);
            b.active = true;
            if (TrackingRunner* runner = Runner())
                waitingStart[lane] = runner->StartRoutine(WaitThenCheck(lane, b.delay, true));
            break;
        }
        if (!q.empty()) co_await engine::WaitForSecondsRealtime{static_cast<float>(BATCH_PAUSE)};
        if (generation != runGeneration) co_return;
    }
    isSending[lane] = false;
}

void TrackingManager::SendImpressionData(const Quillfen::SDK::TrackingImpressionEvent& eventData) {
    TrackingManager& m = Instance();
    Quillfen::SDK::TrackingImpressionEvent record = eventData;
    // With ad tracking limited no advertising id leaves the device, whatever the record holds.
    if (DeviceInfo::Instance().LimitedAdTrackingInteger() != 0) record.advertisingId.clear();
    Logger::Important("impression " + record.adUnitId + " " + record.adNetwork, "[Tracking]");
    TrackingRunner* runner = m.Runner();
    if (!runner || !m.initialized || m.baseURL.empty()) {
        Logger::Error("no back end: the impression is not sent", TAG);
        return;
    }
    runner->StartRoutine(m.SendingImpressionEvent(Quillfen::SDK::ToJsonText(record)));
}

engine::Routine TrackingManager::SendingImpressionEvent(std::string body) {
    const std::string url = baseURL + impressionURL;
    const std::string key = token;
    const double waits[] = {IMPRESSION_RETRY_1, IMPRESSION_RETRY_2};
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto request = RequestUtils::GetRequest(url, "POST", key, std::vector<uint8_t>(body.begin(), body.end()),
                                                IMPRESSION_TIMEOUT);
        request->SendWebRequest();
        co_await request;
        const long code = request->ResponseCode();
        if (code >= 200 && code < 300 && request->Result() == engine::WebRequestResult::Success) {
            if (code == 200) Logger::Info("Sending Impression Successful", TAG);
            else Logger::Warning("Server response with code : " + std::to_string(code), TAG);
            co_return;
        }
        // Only a missing answer or a server error may go better next time; anything else was judged.
        if (code != 0 && code < 500) {
            Logger::Error(std::to_string(code) + " - Send impression refused: " + request->Error(), TAG);
            co_return;
        }
        Logger::Error(std::to_string(code) + " - Send event Error: " + request->Error(), TAG);
        if (attempt < 2) co_await engine::WaitForSecondsRealtime{static_cast<float>(waits[attempt])};
    }
    Logger::Error("the impression was given up after 3 attempts", TAG);
}

}  // namespace Marrowick
