#pragma once
// The back end's requests on the HTTP server: the access token first (the size
// limits hold in the server's parser), then one handler per path of the README's table.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "BundleShelf.h"
#include "ConfigSource.h"
#include "HttpServer.h"
#include "JsonRecord.h"
#include "PushRelay.h"
#include "SocialStandIn.h"
#include "Storage.h"

namespace mwserver {

// Per device (its QFUID; a Facebook id where a record has none). 0 turns a limit off.
struct QuotaOptions {
    long requestsPerMinute = 1200;                        // also the burst a quiet device may send at once
    int64_t storedBytes = 32LL << 20;                     // tracking, save and sent messages together
    int64_t trackingRetentionSeconds = 30LL * 24 * 3600;  // older tracking batches are removed
};

struct BackEndOptions {
    std::filesystem::path dataDir;
    std::string token;                       // never empty
    std::filesystem::path configFile;        // empty: DIR/GameConfig.json, else the game's content
    std::filesystem::path bundlesDir;        // empty: DIR/bundles
    std::optional<std::string> buildNumber;  // empty: DIR/build_number
    HttpLimits http;                         // of the server the back end is installed on
    QuotaOptions quota;
    bool testHooks = false;
    bool logRequests = false;
    std::string publicUrl;  // the base the answers name (a load balancer's), also a proxy target; empty: the port's
    std::filesystem::path socialAccounts;  // empty: DIR/social_accounts.json
    // The one web page origin ("http://host:port") whose browser requests are answered across
    // origins; empty: none. A request naming any other Origin is refused.
    std::string allowedOrigin;
};

struct Reply {
    Reply() = default;
    Reply(int status_, std::string body_, std::string contentType_ = "application/json", HttpFields headers_ = {})
        : status(status_), body(std::move(body_)), contentType(std::move(contentType_)), headers(std::move(headers_)) {}
    int status = 200;
    std::string body;  // JSON text unless contentType says otherwise
    std::string contentType = "application/json";
    HttpFields headers;
};

class BackEnd {
public:
    BackEnd(BackEndOptions options, Storage& storage);

    // Routes, limits and handlers; call before the server listens.
    void Install(HttpServer& server);
    // The port the server is bound to: it makes the base address and the proxy's allowed target.
    void SetPort(int port);
    std::string BaseUrl() const;

private:
    using Handler = Reply (BackEnd::*)(const Json& body);
    void Post(HttpServer& server, const char* path, Handler handler);
    // A refusal of the request by its header alone (the token).
    std::optional<HttpAnswer> Admit(const HttpRequest& req) const;
    std::optional<HttpAnswer> AdmitToken(const HttpRequest& req) const;
    HttpAnswer Resource(const HttpRequest& req);
    // Cross-origin answers for the allowed page: the preflight, and the headers on every answer.
    HttpAnswer Preflight(const HttpRequest& req) const;
    void AddCrossOrigin(const HttpRequest& req, HttpAnswer& res) const;
    // GET resources, directly or through the proxy. false when nothing is at path.
    bool ServeGet(const std::string& path, bool viaProxy, HttpAnswer& res);
    HttpAnswer ServeProxy(const HttpRequest& req);
    HttpAnswer ServeBundle(const std::filesystem::path& file, const std::string& name, bool viaProxy);

    Reply Authenticate(const Json& body);
    Reply RemoteConfig(const Json& body);
    Reply NewestBuild(const Json& body);
    Reply TrackEvents(const Json& body);
    Reply TrackXPromo(const Json& body);
    Reply TrackImpression(const Json& body);
    Reply FetchSave(const Json& body);
    Reply StoreSave(const Json& body);
    Reply FetchMessages(const Json& body);
    Reply SendMessage(const Json& body);
    Reply MarkMessage(const Json& body);
    Reply CrossPromo(const Json& body);
    Reply RegisterPush(const Json& body);
    Reply PushToken(const Json& body);
    Reply PushPoll(const Json& body);
    // A notice to every registered device of each recipient.
    void RelayGift(const MessageRecord& message, const std::vector<std::string>& recipients);
    Reply SetHooks(const Json& body);
    Reply SocialLogin(const Json& body);
    Reply SocialLogout(const Json& body);
    Reply SocialAppRequests(const Json& body);
    Reply SocialAppEvent(const Json& body);
    std::string Stats();
    std::string BuildNumber();
    Reply TrackBatch(const Json& body, const char* kind);
    std::string TrackingReadBack(const std::string& kind);
    bool ServePromo(const std::string& rest, HttpAnswer& res);

    // Quotas: a request of the device of body may go on (else its 429), and adding bytes
    // for owner (replacing `replacing` of them) stays within the stored bytes.
    std::optional<Reply> TakeRequest(const Json& body, const std::string& path);
    std::optional<Reply> CheckStored(const std::string& owner, int64_t adding, int64_t replacing, const char* what);
    void RollOffIfDue();
    struct Bucket {
        double tokens = 0;
        int64_t lastMs = 0;
        int64_t loggedMs = 0;
    };
    std::mutex quotaMutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::atomic<int64_t> nextRollOffMs_{0};

    BackEndOptions options_;
    Storage& storage_;
    BundleShelf shelf_;
    ConfigSource config_;
    SocialStandIn social_;
    PushRelay push_;
    std::atomic<int> port_{0};

    // Test hooks and counters.
    std::mutex hooksMutex_;
    long cutAfterBytes_ = 0;
    int cutCount_ = 0;
    int failDirectCount_ = 0;
    int failDirectConfigCount_ = 0;
    std::optional<std::string> hookBuildNumber_;
    // Per-path fault switches: the next `count` POSTs to the path wait delayMs, then answer status/body.
    struct PathFault {
        int status = 500;
        std::string body;
        long delayMs = 0;
        int count = 1;
        bool handle = false;  // after the delay the request is answered as usual
    };
    std::map<std::string, PathFault> pathFaults_;
    // The fault for this request, if one is armed (and counts it down).
    std::optional<PathFault> TakeFault(const std::string& path);
    std::map<std::string, long> bundleDownloads_;
    std::map<std::string, long> trackingCopies_;  // events dropped as copies, per kind
    std::map<std::string, long> promoBanners_;
    std::map<std::string, std::map<std::string, long>> promoLinkCalls_;  // "impression/" or "click/"
    long configFileDownloads_ = 0, proxyRelays_ = 0, qfuidRequests_ = 0, configRequests_ = 0;
    long messageMarks_ = 0, repeatedMarks_ = 0;
};

// Compact JSON of {"message": text}.
std::string MessageJson(std::string_view text);

}  // namespace mwserver
