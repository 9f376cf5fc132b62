#pragma once
// The back end's requests on a cpp-httplib server: the access token and the
// size limits first, then one handler per path of the README's table.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <httplib.h>

#include "BundleShelf.h"
#include "ConfigSource.h"
#include "JsonRecord.h"
#include "PushRelay.h"
#include "SocialStandIn.h"
#include "Storage.h"

namespace mwserver {

struct BackEndOptions {
    std::filesystem::path dataDir;
    std::string token;                        // never empty
    std::filesystem::path configFile;         // empty: DIR/GameConfig.json, else the game's content
    std::filesystem::path bundlesDir;         // empty: DIR/bundles
    std::optional<std::string> buildNumber;   // empty: DIR/build_number
    size_t maxBody = 1 << 20;
    size_t maxHeaderFields = 64;
    size_t maxHeaderBytes = 16 << 10;
    bool testHooks = false;
    bool logRequests = false;
    std::filesystem::path socialAccounts;     // empty: DIR/social_accounts.json
};

struct Reply {
    int status = 200;
    std::string body;  // JSON text
};

class BackEnd {
public:
    BackEnd(BackEndOptions options, Storage& storage);

    // Routes, limits and handlers; call before the server listens.
    void Install(httplib::Server& server);
    // The port the server is bound to: it makes the base address and the proxy's allowed target.
    void SetPort(int port);
    std::string BaseUrl() const;

private:
    using Handler = Reply (BackEnd::*)(const Json& body);
    void Post(httplib::Server& server, const char* path, Handler handler);
    bool Admit(const httplib::Request& req, httplib::Response& res) const;
    // GET resources, directly or through the proxy. false when nothing is at path.
    bool ServeGet(const std::string& path, bool viaProxy, httplib::Response& res);
    void ServeProxy(const httplib::Request& req, httplib::Response& res);
    void ServeBundle(const std::filesystem::path& file, const std::string& name, bool viaProxy, httplib::Response& res);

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
    };
    std::map<std::string, PathFault> pathFaults_;
    // The fault for this request, if one is armed (and counts it down).
    std::optional<PathFault> TakeFault(const std::string& path);
    std::map<std::string, long> bundleDownloads_;
    long configFileDownloads_ = 0, proxyRelays_ = 0, qfuidRequests_ = 0, configRequests_ = 0;
    long messageMarks_ = 0, repeatedMarks_ = 0;
};

// Compact JSON of {"message": text}.
std::string MessageJson(std::string_view text);

}  // namespace mwserver
