#pragma once
// The push service's stand-in and the relay to it. The stand-in issues device tokens and keeps
// the notices sent to each until its device fetches them (the game's push client polls,
// sdk/services/push); the relay knows which devices an account was last used on (learnt from
// the cloud-save calls, which carry both ids) and, when a gift is sent, queues a notice for
// each recipient's registered token.
//
// Requests (no Quillfen-Token: the push service is another service):
//   POST push/token {}               {"token":"<32 hex>"}       a new token for this device
//   POST push/poll {"token"}         {"messages":[{"title","body","data":{...}}]}; 404 for a
//                                    token the service does not know (ask for a new one)
// Its state lives in memory, as the outside service's would: a restart forgets tokens and
// waiting notices, and devices ask for new tokens.
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "JsonRecord.h"

namespace mwserver {

class PushRelay {
public:
    static constexpr size_t kMaxWaitingPerToken = 100;
    static constexpr size_t kMaxTokens = 100000;
    static constexpr size_t kMaxLinks = 100000;

    std::string IssueToken();
    // The waiting notices of a token, taken; none when the token is unknown.
    std::optional<Json> Take(const std::string& token);
    // Queues a notice for a token; false when the service does not know it (dropped).
    bool Queue(const std::string& token, Json notice);
    // Forgets every token (a test hook: devices must ask for new ones).
    void DropTokens();

    // The device was last used by this account (one account per device and app).
    void Link(const std::string& bundleId, const std::string& facebookId, const std::string& qfUid);
    std::vector<std::string> DevicesOf(const std::string& bundleId, const std::string& facebookId);

    long Relayed();

private:
    std::mutex mutex_;
    std::map<std::string, std::vector<Json>> waiting_;                              // token -> notices
    std::map<std::pair<std::string, std::string>, std::set<std::string>> devices_;  // (app, account) -> qfUids
    std::map<std::pair<std::string, std::string>, std::string> accountOf_;          // (app, qfUid) -> account
    long relayed_ = 0;
};

}  // namespace mwserver
