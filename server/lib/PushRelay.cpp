/*
 * Keeps push tokens with their waiting notices, and the devices of each account, in memory behind
 * one mutex. Queue accepts notices only for a token that IssueToken has made, and Take empties the
 * list but leaves the token valid. Link files a device under its account, where DevicesOf finds
 * it.
 */
#include "PushRelay.h"

#include "Storage.h"

namespace mwserver {

std::string PushRelay::IssueToken() {
    std::string token = NewRandomId();
    std::lock_guard lock(mutex_);
    // The map is ordered by token text, so the entry dropped is the lowest token, not the oldest,
    // and its notices go too.
    if (waiting_.size() >= kMaxTokens) waiting_.erase(waiting_.begin());
    waiting_[token];
    return token;
}

std::optional<Json> PushRelay::Take(const std::string& token) {
    std::lock_guard lock(mutex_);
    const auto it = waiting_.find(token);
    if (it == waiting_.end()) return std::nullopt;
    // A known token with nothing waiting gives an empty array, unlike an unknown one.
    Json list = Json::array();
    for (Json& notice : it->second) list.push_back(std::move(notice));
    it->second.clear();
    return list;
}

bool PushRelay::Queue(const std::string& token, Json notice) {
    std::lock_guard lock(mutex_);
    const auto it = waiting_.find(token);
    if (it == waiting_.end()) return false;
    // At 100 waiting notices the oldest makes room for the new one.
    if (it->second.size() >= kMaxWaitingPerToken) it->second.erase(it->second.begin());
    it->second.push_back(std::move(notice));
    ++relayed_;
    return true;
}

void PushRelay::DropTokens() {
    std::lock_guard lock(mutex_);
    waiting_.clear();
}

void PushRelay::Link(const std::string& bundleId, const std::string& facebookId, const std::string& qfUid) {
    if (facebookId.empty() || qfUid.empty()) return;
    std::lock_guard lock(mutex_);
    const auto device = std::make_pair(bundleId, qfUid);
    if (const auto old = accountOf_.find(device); old != accountOf_.end()) {
        if (old->second == facebookId) return;
        devices_[{bundleId, old->second}].erase(qfUid);
    }
    if (accountOf_.size() >= kMaxLinks) return;
    accountOf_[device] = facebookId;
    devices_[{bundleId, facebookId}].insert(qfUid);
}

std::vector<std::string> PushRelay::DevicesOf(const std::string& bundleId, const std::string& facebookId) {
    std::lock_guard lock(mutex_);
    const auto it = devices_.find({bundleId, facebookId});
    if (it == devices_.end()) return {};
    return {it->second.begin(), it->second.end()};
}

long PushRelay::Relayed() {
    std::lock_guard lock(mutex_);
    return relayed_;
}

}  // namespace mwserver
