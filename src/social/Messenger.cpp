/*
 * Keeps the signed-in player's list of gift messages, sends new messages, and marks collected ones
 * as read on the server. FetchGifts serves the list from memory or starts one request that all
 * waiting callers share; its answer replaces order and messages together. Collected ids are also
 * kept in offline data, so a gift whose mark has not reached the server is filtered out of later
 * lists and marked again. Clear raises generation, which makes fetch and mark answers begun
 * earlier be ignored. Changes to the count raise GiftCountChangeEvent.
 */
#include "social/Messenger.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "core/GameInfo.h"
#include "core/Logger.h"
#include "core/OfflineData.h"
#include "services/QuillfenSDK.h"
#include "social/FBManager.h"
#include "services/Requests.h"

namespace Marrowick {

using Quillfen::SDK::MessageInfo;
using Quillfen::SDK::ResponseKind;
using Quillfen::SDK::Utils;
using Quillfen::Utilities::Logger;
using nlohmann::json;

namespace {

std::string BundleId() { return Quillfen::SDK::QuillfenSDK::Platform().ApplicationIdentifier(); }

// Falls back to the status when there is no error text, for example "status 500".
std::string ErrorText(const engine::WebRequest& r) {
    return r.Error().empty() ? "status " + std::to_string(r.ResponseCode()) : r.Error();
}

// A missing key and a value that is not a string both give an empty string, so callers need one
// check.
std::string Text(const json& o, const char* key) {
    const auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void Messenger::Awake() {
    SingletonPersistent<Messenger>::Awake();
    // A duplicate instance stops here and does not load the stored ids.
    if (IsDuplicate()) return;
    const std::string stored = Quillfen::Utilities::OfflineData::GetString(COLLECTED_KEY, "");
    size_t start = 0;
    while (start < stored.size()) {
        // Without a further comma, find returns npos and min turns it into the end of the text.
        // For "a,,b" the pieces are "a", an empty one that is skipped, and "b".
        const size_t end = std::min(stored.find(',', start), stored.size());
        if (end > start) collected.insert(stored.substr(start, end - start));
        start = end + 1;
    }
}

void Messenger::StoreCollected() {
    std::string joined;
    for (const auto& id : collected) joined += (joined.empty() ? "" : ",") + id;
    Quillfen::Utilities::OfflineData::SetString(COLLECTED_KEY, joined);
}

std::string Messenger::Url(const char* api) const { return gameInfo ? gameInfo->BaseURL() + api : std::string(); }

// Listeners hear of real changes only: a negative count becomes 0, and an equal count raises
// nothing.
void Messenger::SetCount(int count) {
    count = std::max(0, count);
    if (count == giftCount) return;
    giftCount = count;
    if (GiftCountChangeEvent) GiftCountChangeEvent->Raise();
}

// Forgets everything held for the current player, including the stored collected ids. Raising
// generation first makes answers still on their way count as old.
void Messenger::Clear() {
    ++generation;
    order.clear();
    messages.clear();
    collected.clear();
    StoreCollected();
    markInFlight.clear();
    owner.clear();
    pushedGifts = 0;
    areMessagesFetched = false;
    isFetchingMessages = false;
    // Callers waiting for the old player's list are told it failed.
    auto w = std::move(waiting);
    waiting.clear();
    SetCount(0);
    // State is reset and the waiting list moved out before any callback runs, so a callback may
    // call FetchGifts again without disturbing this loop.
    for (auto& cb : w)
        if (cb) cb(false);
}

// Returns no value when the body is not a JSON array, but an empty list for "[]", so a broken
// answer is not mistaken for an empty inbox.
std::optional<std::vector<MessageInfo>> Messenger::ParseMessages(const std::string& body) {
    // With exceptions turned off, invalid JSON yields a discarded value, which fails the array
    // test below.
    const json j = json::parse(body, nullptr, false);
    if (!j.is_array()) return std::nullopt;
    std::vector<MessageInfo> out;
    std::set<std::string> ids;
    for (const json& e : j) {
        if (!e.is_object()) continue;
        MessageInfo m;
        m.messageId = Text(e, "messageId");
        m.fromFacebookId = Text(e, "fromFacebookId");
        // The id is recorded last, after both fields are known to be filled. An incomplete entry
        // therefore does not block a later complete one with the same id; of two complete ones,
        // the first wins.
        if (m.messageId.empty() || m.fromFacebookId.empty() || !ids.insert(m.messageId).second) continue;
        m.message = Text(e, "message");
        m.messageType = Text(e, "messageType");
        m.messageState = Text(e, "messageState");
        if (auto it = e.find("expiredAt"); it != e.end() && it->is_number_integer()) m.expiredAt = it->get<int64_t>();
        out.push_back(std::move(m));
    }
    return out;
}

// Answers at once with false for an empty id, or with true when the list is already held.
// Otherwise the callback waits, and a request starts unless one is already running.
void Messenger::FetchGifts(const std::string& facebookId, Done callbackDone) {
    if (facebookId.empty()) {
        if (callbackDone) callbackDone(false);
        return;
    }
    // Another player's inbox is never shown as this one's.
    if (!owner.empty() && owner != facebookId) Clear();
    if (areMessagesFetched && !isFetchingMessages) {
        if (callbackDone) callbackDone(true);
        return;
    }
    if (callbackDone) waiting.push_back(std::move(callbackDone));
    if (!isFetchingMessages) Fetch(facebookId);
}

// Expects no fetch to be running, which FetchGifts checks. The owner is set before sending, so a
// call for another player during the request is noticed and clears this one.
void Messenger::Fetch(const std::string& facebookId) {
    isFetchingMessages = true;
    owner = facebookId;
    Quillfen::SDK::MessageFormRequest body;
    body.bundleId = BundleId();
    body.facebookId = facebookId;
    body.messageType = GIFT;
    auto request = Utils::GetRequest(Url(GET_MESSAGES_API), "POST", gameInfo ? gameInfo->quillfenToken : std::string(),
                                     Utils::GetBodyRawFromSerializeClass(body), TIMEOUT);
    ++requestsInFlight;
    engine::Ref<Messenger> self(this);
    const int gen = generation;
    request->OnCompleted([self, gen](engine::AsyncOperation& op) {
        if (!self) return;
        Messenger* m = self.Get();
        // Lowered before the generation test, so that answers to forgotten requests still balance
        // the counter.
        --m->requestsInFlight;
        if (gen != m->generation) return;  // the list was forgotten meanwhile
        auto& r = static_cast<engine::WebRequest&>(op);
        bool ok = false;
        if (Utils::Judge(r) == ResponseKind::Failure) {
            Logger::Error("[FetchingMessages] Error" + ErrorText(r));
        } else if (Utils::Judge(r) == ResponseKind::Success) {
            if (auto list = ParseMessages(r.Text())) {
                // Parsed in full before anything is replaced.
                std::vector<std::string> newOrder;
                std::map<std::string, MessageInfo> newMessages;
                std::set<std::string> stillListed;
                // Splits the answer by what was already collected. If the server lists A, B and C
                // while collected holds B and X, the new list is A and C, X is dropped from the
                // store, B is marked again, and the count becomes 2.
                for (auto& msg : *list) {
                    if (m->collected.count(msg.messageId)) {
                        stillListed.insert(msg.messageId);
                        continue;
                    }
                    newOrder.push_back(msg.messageId);
                    newMessages.emplace(msg.messageId, std::move(msg));
                }
                m->order.swap(newOrder);
                m->messages.swap(newMessages);
                // A collected gift the server no longer lists is done with; the others' marks are retried.
                if (m->collected != stillListed) {
                    m->collected = stillListed;
                    m->StoreCollected();
                }
                for (const auto& id : stillListed) m->SendMark(id);
                // The fresh list replaces the estimate from notifications, so those are no longer
                // added to the count.
                m->pushedGifts = 0;
                m->areMessagesFetched = true;
                m->SetCount(static_cast<int>(m->messages.size()));
                ok = true;
            } else {
                Logger::Error("[FetchingMessages] Error: the answer is not a list of messages");
            }
        }
        // The flag is cleared and the waiting list detached before the callbacks run, so a
        // callback that asks again after a failure can start a new request. On failure the
        // previous list stays in place.
        m->isFetchingMessages = false;
        auto w = std::move(m->waiting);
        m->waiting.clear();
        for (auto& cb : w)
            if (cb) cb(ok);
    });
    request->SendWebRequest();
}

// Follows the order of the server's list, which the map, sorted by id, does not keep.
void Messenger::ForEachGift(const std::function<void(const MessageInfo&)>& callback) const {
    for (const auto& id : order)
        if (auto it = messages.find(id); it != messages.end()) callback(it->second);
}

void Messenger::SendMessage(const std::string& fromID, const std::string& toID, const std::string& text,
                            const std::string& message, const std::string& messageType, Done done) {
    Quillfen::SDK::SendMessageFormRequest body;
    body.bundleId = BundleId();
    body.fromFacebookId = fromID;
    body.toFacebookId = toID;
    body.text = text;
    body.message = message;
    body.messageType = messageType;
    auto request = Utils::GetRequest(Url(SEND_MESSAGE_API), "POST", gameInfo ? gameInfo->quillfenToken : std::string(),
                                     Utils::GetBodyRawFromSerializeClass(body), TIMEOUT);
    ++requestsInFlight;
    engine::Ref<Messenger> self(this);
    request->OnCompleted([self, done = std::move(done)](engine::AsyncOperation& op) {
        // The caller's callback runs even if this object is gone; only the counter needs it. There
        // is no generation test, so Clear does not silence a send.
        if (self) --self->requestsInFlight;
        auto& r = static_cast<engine::WebRequest&>(op);
        const ResponseKind kind = Utils::Judge(r);
        if (kind == ResponseKind::Failure) Logger::Error("[SendingMessage] Error" + ErrorText(r));
        if (done) done(kind == ResponseKind::Success);
    });
    request->SendWebRequest();
}

// Takes the gift out of the local list and remembers its id without contacting the server. With 3
// listed and 1 pushed, collecting a listed one leaves 2 + 1 = 3.
void Messenger::Collect(const std::string& messageId) {
    if (messageId.empty()) return;
    // Bounded: the oldest entries go first (ids are random, so the set's order is as good as any).
    while (collected.size() >= MAX_COLLECTED) collected.erase(collected.begin());
    if (collected.insert(messageId).second) StoreCollected();
    if (auto it = messages.find(messageId); it != messages.end()) {
        messages.erase(it);
        std::erase(order, messageId);
    }
    SetCount(static_cast<int>(messages.size()) + pushedGifts);
}

// The id is stored before the request goes out, so if the request fails, a later fetch that still
// lists the gift hides it and sends the mark again.
void Messenger::MarkRead(const std::string& messageId) {
    if (messageId.empty()) return;
    Collect(messageId);
    SendMark(messageId);
}

void Messenger::SendMark(const std::string& messageId) {
    // Allows one running mark per id, since both MarkRead and a finished fetch can ask for the
    // same one.
    if (!markInFlight.insert(messageId).second) return;
    Quillfen::SDK::MarkMessageFormRequest body;
    body.bundleId = BundleId();
    body.messageId = messageId;
    auto request = Utils::GetRequest(Url(MARK_MESSAGE_API), "POST", gameInfo ? gameInfo->quillfenToken : std::string(),
                                     Utils::GetBodyRawFromSerializeClass(body), TIMEOUT);
    ++requestsInFlight;
    engine::Ref<Messenger> self(this);
    const int gen = generation;
    request->OnCompleted([self, gen, messageId](engine::AsyncOperation& op) {
        if (!self) return;
        Messenger* m = self.Get();
        --m->requestsInFlight;
        // Clear has already emptied markInFlight, and the same id may have been added again since;
        // an old answer must not remove that newer entry.
        if (gen != m->generation) return;
        m->markInFlight.erase(messageId);
        auto& r = static_cast<engine::WebRequest&>(op);
        switch (Utils::Judge(r)) {
            case ResponseKind::Success:
                // The next fetch asks the server; the id stays collected until it is no longer listed.
                m->areMessagesFetched = false;
                break;
            case ResponseKind::Failure:
                Logger::Error("[MarkReadMessage] Error" + ErrorText(r));
                if (r.ResponseCode() == 404 && m->collected.erase(messageId)) m->StoreCollected();  // no such message
                break;
            case ResponseKind::Other: break;
        }
    });
    request->SendWebRequest();
}

void Messenger::OnLoginSuccess() {
    FBManager* fb = FBManager::Instance();
    const std::string id = fb ? fb->GetUserID() : std::string();
    // No callback is needed: the fetch itself updates the count.
    if (!id.empty()) FetchGifts(id, {});
}

// Counts a notification containing "gift" in any letter case. With 2 gifts listed the count
// becomes 3 at once, and the cleared flag makes the next FetchGifts ask the server.
void Messenger::OnMessageNotify(const std::string& message) {
    std::string lower = message;
    // The unsigned char parameter matters because tolower is undefined for negative values, which
    // plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.find("gift") == std::string::npos) return;
    ++pushedGifts;
    areMessagesFetched = false;
    SetCount(static_cast<int>(messages.size()) + pushedGifts);
}

}  // namespace Marrowick
