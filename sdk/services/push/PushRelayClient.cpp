/*
 * Talks to the push back end over HTTP from one background thread and hands the results to the
 * main thread's queue. The first subscription of either kind starts the thread; Run then gets a
 * token and polls with it until the destructor stops it. mutex_ guards the callbacks, the stop
 * flag and the thread's start, while the token is local to Run and needs no lock.
 */
#include "sdk/services/push/PushRelayClient.h"

#include <chrono>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include "engine/core/CoreLog.h"
#include "engine/platform/MainThreadQueue.h"

namespace Quillfen::Push {
namespace {

constexpr size_t kMaxAnswer = 1 << 20;

// Returning less than n makes curl fail the transfer. With 1,048,000 bytes held, a chunk of 1,000
// would pass the limit of 1,048,576 and is refused.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* out = static_cast<std::string*>(user);
    const size_t n = size * count;
    if (out->size() + n > kMaxAnswer) return 0;  // stops the transfer
    out->append(data, n);
    return n;
}

// A missing key or a value that is not a string gives an empty string instead of an exception.
std::string Text(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

PushRelayClient::PushRelayClient(std::string base, double pollSeconds)
    : base_(std::move(base)), pollSeconds_(pollSeconds) {}

PushRelayClient::~PushRelayClient() {
    {
        // Set under the lock, so the thread cannot miss the wake-up between testing the flag and
        // starting to wait.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The thread uses this object's members, so it must end first; a request under way can hold
    // this up to its 5 second limit.
    if (thread_.joinable()) thread_.join();
}

void PushRelayClient::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Nothing to fix on the desktop; answered like the service does, on a later frame.
    engine::MainThreadQueue::Post([done] {
        if (done) done(DependencyStatus::Available);
    });
}

void PushRelayClient::SetTokenReceived(TokenCallback callback) {
    {
        std::lock_guard lock(mutex_);
        onToken_ = std::move(callback);
    }
    Start();
}

void PushRelayClient::SetMessageReceived(MessageCallback callback) {
    {
        std::lock_guard lock(mutex_);
        onMessage_ = std::move(callback);
    }
    Start();
}

void PushRelayClient::Start() {
    std::lock_guard lock(mutex_);
    // The thread stays joinable until the destructor joins it, so a second subscription does not
    // start another.
    if (thread_.joinable() || stopping_) return;
    thread_ = std::thread([this] { Run(); });
}

bool PushRelayClient::Sleep(double seconds) {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wake-ups and a stop that came before the wait; false from
    // Sleep means the thread must end.
    wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
    return !stopping_;
}

long PushRelayClient::Post(const std::string& path, const std::string& body, std::string& answer) {
    answer.clear();
    CURL* curl = curl_easy_init();
    if (!curl) return 0;
    // The paths have no leading slash, so base_ must end in one.
    const std::string url = base_ + path;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // curl does not copy these bytes; body has to live until the transfer is over.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 2000L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    // Keeps curl from using signals for its timeouts, which is needed off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    long status = 0;
    // Any HTTP status, 404 included, counts as a finished transfer; a timeout, a failed connection
    // or an oversized answer leaves 0.
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return status;
}

std::vector<Message> PushRelayClient::ParseMessages(const std::string& body, bool* ok) {
    std::vector<Message> out;
    // Without exceptions, broken JSON gives a discarded value, which fails the object test below.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    const auto list = j.is_object() ? j.find("messages") : j.end();
    const bool usable = j.is_object() && list != j.end() && list->is_array();
    if (ok) *ok = usable;
    if (!usable) return out;
    for (const auto& item : *list) {
        if (!item.is_object()) continue;
        Message m;
        // One of the two keys is enough: {"title":"Hi"} gives a notification with an empty body.
        if (item.contains("title") || item.contains("body"))
            m.notification = Notification{Text(item, "title"), Text(item, "body")};
        // Values that are not strings are kept as JSON text, so {"n":5} gives "5".
        if (const auto data = item.find("data"); data != item.end() && data->is_object())
            for (const auto& [key, value] : data->items())
                m.data[key] = value.is_string() ? value.get<std::string>() : value.dump();
        out.push_back(std::move(m));
    }
    return out;
}

void PushRelayClient::Run() {
    std::string token, answer;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        if (token.empty()) {
            const long status = Post("push/token", "{}", answer);
            const nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
            if (status == 200 && j.is_object() && !Text(j, "token").empty()) {
                token = Text(j, "token");
                // The callback is copied under the lock, so it can be replaced meanwhile; a call
                // already queued keeps the old one.
                TokenCallback cb;
                {
                    std::lock_guard lock(mutex_);
                    cb = onToken_;
                }
                if (cb) engine::MainThreadQueue::Post([cb, token] { cb(token); });
            } else if (!Sleep(1.0)) {
                return;
            }
            continue;
        }
        const long status = Post("push/poll", nlohmann::json{{"token", token}}.dump(), answer);
        if (status == 404) {
            token.clear();  // the service forgot it: a new one is asked for and announced
            continue;
        }
        // Other statuses, such as 500 or 0, keep the token and try again after the usual pause.
        if (status == 200) {
            bool ok = false;
            std::vector<Message> messages = ParseMessages(answer, &ok);
            if (!ok) engine::CoreWarning("[Push] unreadable poll answer");
            MessageCallback cb;
            {
                std::lock_guard lock(mutex_);
                cb = onMessage_;
            }
            for (Message& m : messages)
                if (cb) engine::MainThreadQueue::Post([cb, m = std::move(m)] { cb(m); });
        }
        // The pause comes after each poll that kept its token, and a stop cuts it short.
        if (!Sleep(pollSeconds_)) return;
    }
}

}  // namespace Quillfen::Push
