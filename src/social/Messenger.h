#pragma once
// The client of the back end's inbox: fetch the gifts waiting for the player, send a gift,
// mark one read once it is collected, and the number of gifts waiting with its channel.
//
// The list is the server's answer minus what the player has already collected: a collected
// gift leaves the list and the count at once, and its id is kept (its mark retried at each
// fetch) until a fetch no longer returns it, so it can never be collected twice.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Singletons.h"
#include "core/events/Channels.h"
#include "services/Records.h"

namespace Marrowick {

class GameInfo;

class Messenger : public Quillfen::Utilities::SingletonPersistent<Messenger> {
public:
    static constexpr const char* GET_MESSAGES_API = "player/messages";
    static constexpr const char* SEND_MESSAGE_API = "player/messages/send";
    static constexpr const char* MARK_MESSAGE_API = "player/messages/mark";
    static constexpr const char* GIFT = "gift";
    static constexpr int TIMEOUT = 5;
    // Recipients of one send at most (the back end's limit).
    static constexpr size_t MAX_RECIPIENTS = 50;
    // Ids collected and not yet gone from the server's list (comma-joined).
    static constexpr const char* COLLECTED_KEY = "GIFT_COLLECTED_IDS";
    static constexpr size_t MAX_COLLECTED = 200;

    using Done = std::function<void(bool success)>;

    GameInfo* gameInfo = nullptr;
    BasicEvent* GiftCountChangeEvent = nullptr;

    // done(true) when the message reached the server (a 200), false otherwise.
    void SendMessage(const std::string& fromID, const std::string& toID, const std::string& text,
                     const std::string& message, const std::string& messageType, Done done = {});
    // The gifts of facebookId: at once when fetched already; every caller waiting for a fetch
    // in flight is answered by it.
    void FetchGifts(const std::string& facebookId, Done callbackDone);
    int GiftCount() const { return giftCount; }
    void ForEachGift(const std::function<void(const Quillfen::SDK::MessageInfo&)>& callback) const;
    // Collects a gift: it leaves the list and the count at once, and its id is stored, so a
    // restart does not list it again either. No request.
    void Collect(const std::string& messageId);
    // Collect, then the mark is sent (and retried at later fetches until the server stops
    // listing the gift).
    void MarkRead(const std::string& messageId);
    void ForceRefreshGifts() { areMessagesFetched = false; }
    // After a login: the new player's gifts are fetched, so the badge shows them.
    void OnLoginSuccess();
    void OnMessageNotify(const std::string& message);
    // Forgets the player's inbox (logout, or another player's fetch).
    void Clear();

    bool AreMessagesFetched() const { return areMessagesFetched; }
    bool IsFetchingMessages() const { return isFetchingMessages; }
    bool IsCollected(const std::string& messageId) const { return collected.count(messageId) > 0; }
    // Requests of any kind in flight.
    int RequestsInFlight() const { return requestsInFlight; }
    // The list of an answer; none when it is not a JSON array. Elements without a text
    // "messageId" and "fromFacebookId" are skipped; the first of an id wins.
    static std::optional<std::vector<Quillfen::SDK::MessageInfo>> ParseMessages(const std::string& body);

private:
    void Awake() override;
    void Fetch(const std::string& facebookId);
    void StoreCollected();
    void SendMark(const std::string& messageId);
    void SetCount(int count);
    std::string Url(const char* api) const;

    std::vector<std::string> order;  // message ids in the order received
    std::map<std::string, Quillfen::SDK::MessageInfo> messages;
    std::string owner;  // the Facebook id the list belongs to
    int giftCount = 0;
    int pushedGifts = 0;  // gifts announced by push since the last fetch
    bool areMessagesFetched = false;
    bool isFetchingMessages = false;
    int requestsInFlight = 0;
    std::vector<Done> waiting;
    std::set<std::string> collected;  // marked by the player, until a fetch no longer lists them
    std::set<std::string> markInFlight;
    int generation = 0;
};

}  // namespace Marrowick
