/*
 * Keeps one player's session with the social network: start-up, login and logout, profile,
 * friends, pictures, invitations and event logging. Network calls answer later, so their callbacks
 * first test that the manager still exists, and profile and friend answers also compare the
 * generation number they were sent with. Forgetting a player raises that number, which makes
 * answers still on their way harmless. Callers who ask while the same read is running are queued
 * and answered together from its result. Session checks go through HasAccessToken, which needs the
 * network to be initialised first through FBAppActive.
 */
#include "social/FBManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/Logger.h"
#include "core/OfflineData.h"
#include "engine/core/Time.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/WebRequest.h"
#include "sdk/services/social/SocialNetwork.h"
#include "services/TrackingManager.h"

namespace Marrowick {

using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;
namespace Social = Quillfen::Social;
using nlohmann::json;

namespace {

// "picture" -> "data" -> "url" as text, "" when absent.
std::string PictureURL(const json& user) {
    // Each level can be missing or of another type in an answer. Testing the type before get
    // matters because get<std::string> throws on a value that is not a string.
    const auto pic = user.find("picture");
    if (pic == user.end() || !pic->is_object()) return {};
    const auto data = pic->find("data");
    if (data == pic->end() || !data->is_object()) return {};
    const auto url = data->find("url");
    return url != data->end() && url->is_string() ? url->get<std::string>() : std::string();
}

// A JSON value as text: strings as they are, numbers in decimal (ids may come as numbers).
std::optional<std::string> AsText(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    // dump writes an integer as its plain digits, so 12345 becomes "12345" and matches the same id
    // sent as a string. Fractions, booleans and null are no ids and give no value.
    if (v.is_number_integer() || v.is_number_unsigned()) return v.dump();
    return std::nullopt;
}

// Refuses a picture whose announced or received size passes the cap.
class CappedBuffer : public engine::DownloadHandlerBuffer {
public:
    // The announced length only sets a flag; the transfer is refused in ReceiveData, when the
    // first block comes.
    void ReceiveContentLength(int64_t length) override {
        DownloadHandlerBuffer::ReceiveContentLength(length);
        tooLarge_ = length > FBManager::MAX_PICTURE_BYTES;
    }
    bool ReceiveData(std::span<const uint8_t> block) override {
        // The announced length may be missing or wrong, so the running total is tested as well,
        // before the block is stored. The cap is 2,097,152 bytes: with 2,097,000 received, a block
        // of 200 would make 2,097,200 and is refused.
        if (tooLarge_ || received_ + static_cast<int64_t>(block.size()) > FBManager::MAX_PICTURE_BYTES) {
            Fail("picture larger than " + std::to_string(FBManager::MAX_PICTURE_BYTES) + " bytes");
            return false;
        }
        return DownloadHandlerBuffer::ReceiveData(block);
    }

private:
    bool tooLarge_ = false;
};

// A PNG's size from its header, so a huge one is refused before it is decoded.
std::optional<int64_t> PngPixels(std::span<const uint8_t> b) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A PNG starts with 8 signature bytes, then a 4-byte length and a 4-byte chunk type, so width
    // is at byte 16 and height at byte 20, and 24 bytes are needed. Other formats give no value
    // here and are measured after decoding.
    if (b.size() < 24 || !std::equal(sig, sig + 8, b.begin())) return std::nullopt;
    auto be32 = [&](size_t i) {
        // PNG numbers are big-endian. Each byte is widened before the shift because one of 0x80 or
        // more, moved up 24 bits, does not fit in an int.
        return (int64_t(b[i]) << 24) | (int64_t(b[i + 1]) << 16) | (int64_t(b[i + 2]) << 8) | b[i + 3];
    };
    // A header of 4096 by 4096 gives 16,777,216 pixels, which the caller refuses against its limit
    // of 1,048,576.
    return be32(16) * be32(20);
}

}  // namespace

void FBManager::Awake() {
    SingletonPersistent<FBManager>::Awake();
    // A duplicate must not listen too, or each tracked event would be logged twice. An id of 0 or
    // more means the listener is already there, so a second Awake adds none.
    if (IsDuplicate() || trackingListener_ >= 0) return;
    engine::Ref<FBManager> self(this);
    trackingListener_ = TrackingManager::AddListener([self](const TrackingAppEvent& e) {
        // Like the network's own SDK: app events are logged once it has been initialised.
        if (!self || !Social::Network().IsInitialized()) return;
        std::map<std::string, std::string> parameters;
        // Empty values are left out, so the network's log shows no blank parameters.
        if (!e.eventValue.empty()) parameters["value"] = e.eventValue;
        if (!e.level.empty()) parameters["level"] = e.level;
        self->LogAppEvent(e.eventName, parameters, e.valueToSum);
    });
}

void FBManager::OnDestroy() {
    // A duplicate never got a listener and still holds -1, so its destruction leaves the real
    // manager's listener alone.
    if (trackingListener_ >= 0) TrackingManager::RemoveListener(trackingListener_);
    trackingListener_ = -1;
}

void FBManager::OnApplicationPause(bool paused) {
    if (!paused && !IsDuplicate()) FBAppActive();
}

// ---- Activation and token ----

void FBManager::FBAppActive(std::function<void()> callback) {
    // There are three cases: an initialised network reports activation and runs the callback at
    // once, a running initialisation only queues the callback, and otherwise this call starts the
    // initialisation.
    Social::SocialNetwork& net = Social::Network();
    if (net.IsInitialized()) {
        net.ActivateApp();
        if (callback) callback();
        return;
    }
    // Queued before the test below, so the caller who starts the initialisation and those who come
    // during it are served by the same completion.
    if (callback) waitingForInit.push_back(std::move(callback));
    // Activation is reported by the completion below, once.
    if (isInitializing) return;
    isInitializing = true;
    engine::Ref<FBManager> self(this);
    net.Init([self] {
        if (!self) return;
        FBManager* m = self.Get();
        m->isInitializing = false;
        Social::Network().ActivateApp();
        // The list is moved out before it is run, because a callback may call FBAppActive again
        // and append to waitingForInit, which would upset a loop over the member itself.
        auto waiting = std::move(m->waitingForInit);
        m->waitingForInit.clear();
        for (auto& cb : waiting) cb();
        // Comes after the waiting callbacks, so a player still logged in from an earlier session
        // is announced once they have run.
        m->CheckStatus();
    });
}

bool FBManager::IsExpired(Clock::time_point time) { return time < engine::WallClock::Now(); }

// The one test of a usable session. The expiry is compared with the clock on each call, so the
// answer can turn false between two calls without any logout; callers ask again instead of keeping
// the result.
bool FBManager::HasAccessToken() const {
    const Social::SocialNetwork& net = Social::Network();
    if (!net.IsInitialized() || !net.IsLoggedIn()) return false;
    const auto token = net.CurrentAccessToken();
    return token && !token->tokenString.empty() && !token->userId.empty() && !IsExpired(token->expirationTime);
}

std::string FBManager::GetUserID() const {
    if (!HasAccessToken()) return {};
    // The token says whose session this is; a profile of another user is not the player's.
    return Social::Network().CurrentAccessToken()->userId;
}

// Gives "" while the profile has not been read yet, and also when the profile held belongs to
// another id than the token's.
std::string FBManager::GetUserName() const {
    const std::string id = GetUserID();
    return currentUser && !id.empty() && currentUser->Id == id ? currentUser->Name : std::string();
}

std::string FBManager::AccessTokenString() const {
    return HasAccessToken() ? Social::Network().CurrentAccessToken()->tokenString : std::string();
}

std::optional<FBManager::Clock::time_point> FBManager::AccessTokenExpiry() const {
    if (!HasAccessToken()) return std::nullopt;
    return Social::Network().CurrentAccessToken()->expirationTime;
}

// Answers in flight return early once generation has changed and so never clear their own request
// flags; they are reset here, or the next player could not start a read. Waiting callbacks are
// dropped without being called. cachedTexture stays, as it is keyed by user id.
void FBManager::ForgetPlayer() {
    ++generation;
    currentUser.reset();
    friendsList.clear();
    friendsOrder.clear();
    playerUser.clear();
    isRequestingFriendsList = isRequestingProfile = false;
    waitingForFriends.clear();
    waitingForProfile.clear();
}

// Called before player data is read or announced. With playerUser "11" and a token for "22" it
// drops everything and stores "22"; a second call with "22" does nothing. A first login takes the
// same way, without the log line, because playerUser is then empty.
void FBManager::ForgetIfOtherUser(const std::string& tokenUser) {
    if (tokenUser == playerUser) return;
    if (!playerUser.empty())
        Logger::Important("another player is logged in: the last one's profile and friends are dropped", TAG);
    ForgetPlayer();
    playerUser = tokenUser;
}

// Picks up a session that already exists, without a login dialog. Unlike a fresh login it does not
// raise SynchronizeDataEvent.
void FBManager::CheckStatus() {
    if (!Social::Network().IsInitialized() || !HasAccessToken()) return;
    ForgetIfOtherUser(GetUserID());
    if (LoginSuccessEvent) LoginSuccessEvent->Raise();
    RequestCurrentUser({}, false);
}

// ---- Login, logout ----

void FBManager::onFacebookLoginRequest() {
    // An expired token does not count as a login here, so such a player gets the login again.
    if (HasAccessToken()) return;
    engine::Ref<FBManager> self(this);
    Social::Network().LogInWithReadPermissions(permissions, [self] {
        // A cancelled or failed login is recognised by the missing token, so no separate result is
        // looked at.
        if (!self || !self->HasAccessToken()) return;
        FBManager* m = self.Get();
        m->ForgetIfOtherUser(m->GetUserID());
        TrackingManager::SendEvent("fb_login");
        if (m->LoginSuccessEvent) m->LoginSuccessEvent->Raise();
        // Synchronisation waits for the profile. When the profile read fails, this callback is
        // dropped and the event is not raised.
        m->RequestCurrentUser(
            [self](const std::shared_ptr<UserProfile>&) {
                if (self && self->SynchronizeDataEvent) self->SynchronizeDataEvent->Raise();
            },
            false);
    });
}

// Tests IsLoggedIn and not HasAccessToken, so a player whose token has expired can still log out.
void FBManager::onFacebookLogoutRequest() {
    if (!Social::Network().IsLoggedIn()) return;
    TrackingManager::SendEvent("fb_logout");
    BeforeLogout.Invoke();
    Social::Network().LogOut();
    // The next player on this device must see nothing of this one.
    ForgetPlayer();
    // Raised after the player is forgotten, so listeners that ask for the profile or friends find
    // none. The stored id is cleared last, after the event has been raised.
    if (LogoutSuccessEvent) LogoutSuccessEvent->Raise();
    OfflineData::SetString(FBUID_KEY, "");
}

// ---- Profile ----

void FBManager::RequestCurrentUser(ProfileCallback callback, bool forceRefresh) {
    // The callback runs only on success: with no login, a failed read or an answer for someone
    // else it is never called. Callers must not wait for it to end a loading state.
    const std::string user = GetUserID();
    if (user.empty()) {
        Logger::Error("no valid login for the profile read", "[FB-RequestCurrentUser]");
        return;
    }
    ForgetIfOtherUser(user);
    if (currentUser && !forceRefresh) {
        if (callback) callback(currentUser);
        return;
    }
    if (callback) waitingForProfile.push_back(std::move(callback));
    // A call during a read joins it, even with forceRefresh, so there is one profile request at a
    // time.
    if (isRequestingProfile) return;
    isRequestingProfile = true;
    engine::Ref<FBManager> self(this);
    const int gen = generation;
    Social::Network().GraphGet(ME_QUERY, [self, gen, user](Social::GraphResult r) {
        if (!self || gen != self->generation) return;  // asked for a player who is gone
        FBManager* m = self.Get();
        m->isRequestingProfile = false;
        // Flag and queue are reset before any callback runs, so a callback may ask for the profile
        // again and start a new read.
        auto waiting = std::move(m->waitingForProfile);
        m->waitingForProfile.clear();
        if (!r.ok) {
            Logger::Error(r.error, "[FB-RequestCurrentUser]");
            return;
        }
        // Capturing the local list by reference works because ParseProfile calls this function
        // before it returns and does not store it.
        m->ParseProfile(r.rawResult, user, [&waiting](const std::shared_ptr<UserProfile>& p) {
            for (auto& cb : waiting) cb(p);
        });
    });
}

void FBManager::ParseProfile(const std::string& raw, const std::string& forUser, ProfileCallback callback) {
    // With exceptions turned off, text that is not JSON gives a discarded value. That is no
    // object, so it ends in the "no id" branch below.
    const json j = json::parse(raw, nullptr, false);
    const auto id = j.is_object() && j.contains("id") ? AsText(j["id"]) : std::nullopt;
    if (!id || id->empty()) {
        Logger::Error("the profile answer holds no id", "[FB-RequestCurrentUser]");
        return;
    }
    if (*id != forUser) {
        Logger::Error("the profile answer is another user's; dropped", "[FB-RequestCurrentUser]");
        return;
    }
    auto name = j.contains("name") ? AsText(j["name"]) : std::nullopt;
    auto profile = std::make_shared<UserProfile>(*id, name.value_or(""), PictureURL(j));
    // Set before the callback, so that code called from it already gets the name from GetUserName.
    // The picture is fetched last and arrives later; a missing name is kept as "".
    currentUser = profile;
    OfflineData::SetString(FBUID_KEY, *id);
    if (callback) callback(profile);
    StartAvatarDownload(profile);
}

// ---- Pictures ----

void FBManager::StartAvatarDownload(const std::shared_ptr<UserProfile>& user) {
    if (!user) return;
    // A picture fetched earlier in this run is reused for a new profile object with the same id,
    // without a request.
    if (auto it = cachedTexture.find(user->Id); it != cachedTexture.end()) {
        user->SetAvatar(it->second);
        return;
    }
    if (user->PhotoURL.empty()) return;
    auto request = engine::WebRequest::Get(user->PhotoURL);
    request->SetDownloadHandler(std::make_unique<CappedBuffer>());
    request->SetTimeout(10);
    engine::Ref<FBManager> self(this);
    // Held weakly so that a download does not keep alive a profile that a logout or a new friend
    // list has let go; its result is then ignored.
    std::weak_ptr<UserProfile> weak = user;
    request->OnCompleted([self, weak](engine::AsyncOperation& op) {
        auto& req = static_cast<engine::WebRequest&>(op);
        auto profile = weak.lock();
        if (!self || !profile) return;
        const auto bytes = req.Data();
        std::string error;
        std::shared_ptr<engine::Texture2D> texture;
        // The checks go from cheap to costly: status, size in the PNG header, decoding, then the
        // real size for formats without that header. Only the product counts: 2048 by 512 is
        // exactly 1,048,576 and passes, while 1200 by 900 is 1,080,000 and is refused.
        if (req.Result() != engine::WebRequestResult::Success || req.ResponseCode() != 200) {
            error = req.Error().empty() ? "status " + std::to_string(req.ResponseCode()) : req.Error();
        } else if (auto px = PngPixels(bytes); px && *px > MAX_PICTURE_PIXELS) {
            error = "picture of " + std::to_string(*px) + " pixels refused";
        } else if (!(texture = engine::Texture2D::FromEncoded(bytes))) {
            error = "not a picture";
        } else if (static_cast<int64_t>(texture->Width()) * texture->Height() > MAX_PICTURE_PIXELS) {
            error = "picture of " + std::to_string(texture->Width()) + "x" + std::to_string(texture->Height()) +
                    " pixels refused";
        }
        if (!error.empty()) {
            Logger::Error(error, "[Load Texture Error]");
            profile->DropAvatarRequests();
            return;
        }
        self->OnRequestAvatarCallback(profile, std::move(texture));
    });
    request->SendWebRequest();
}

void FBManager::OnRequestAvatarCallback(const std::shared_ptr<UserProfile>& user,
                                        std::shared_ptr<engine::Texture2D> avatar) {
    if (!user || !avatar) return;
    // Stored under the user's id, so it serves later profile objects of that user too.
    cachedTexture[user->Id] = avatar;
    user->SetAvatar(std::move(avatar));
}

// ---- Friends ----

std::shared_ptr<UserProfile> FBManager::GetFriend(const std::string& fbid) const {
    // Null for anyone not in the list, and for everyone until a list has been read, so callers
    // must test the result.
    auto it = friendsList.find(fbid);
    return it == friendsList.end() ? nullptr : it->second;
}

// friendsList is a map sorted by id; the network's own order survives only in friendsOrder, which
// is why both are kept.
std::vector<std::shared_ptr<UserProfile>> FBManager::FriendsInOrder() const {
    std::vector<std::shared_ptr<UserProfile>> out;
    for (const auto& id : friendsOrder)
        if (auto f = GetFriend(id)) out.push_back(f);
    return out;
}

void FBManager::RequestFriendList(FriendsCallback callback, bool forceRefresh) {
    const std::string user = GetUserID();
    if (user.empty()) {
        // Unlike the profile read, this one still answers without a login, with whatever list is
        // held, so a caller can end its loading state.
        if (callback) callback(friendsList);
        Logger::Error("You should login first before calling this function, bro!", TAG);
        return;
    }
    ForgetIfOtherUser(user);
    // An empty list counts as not read yet, so a player without friends causes a new request on
    // each call.
    if (!friendsList.empty() && !forceRefresh && !isRequestingFriendsList) {
        if (callback) callback(friendsList);
        return;
    }
    // A caller while a read is in flight waits for it, so it never sees a half or empty list.
    if (callback) waitingForFriends.push_back(std::move(callback));
    if (isRequestingFriendsList) return;
    isRequestingFriendsList = true;
    ReadFriendsPage(FRIENDS_QUERY, user, 1, {}, {});
}

// Reads one page and calls itself for the next, handing on the ids and profiles collected so far.
// The visible list is replaced only at the end, so during a refresh other code still sees the old
// one. The callback is mutable because it moves the collected values out of its captures.
void FBManager::ReadFriendsPage(const std::string& query, std::string forUser, int page, std::vector<std::string> order,
                                FriendsMap read) {
    engine::Ref<FBManager> self(this);
    const int gen = generation;
    Social::Network().GraphGet(query, [self, gen, forUser, page, order = std::move(order),
                                       read = std::move(read)](Social::GraphResult r) mutable {
        if (!self || gen != self->generation) return;
        FBManager* m = self.Get();
        const json j = r.ok ? json::parse(r.rawResult, nullptr, false) : json();
        const bool readable = j.is_object() && j.contains("data") && j["data"].is_array();
        if (!r.ok || !readable) {
            Logger::Error(!r.ok ? r.error : std::string("unreadable friends answer"), TAG);
            // A failed first page keeps the list read before; a later one keeps the pages read.
            if (page > 1) {
                m->friendsList = std::move(read);
                m->friendsOrder = std::move(order);
            }
            m->FinishFriends(forUser);
            return;
        }
        for (const auto& f : j["data"]) {
            if (read.size() >= MAX_FRIENDS) break;
            const auto id = f.is_object() && f.contains("id") ? AsText(f["id"]) : std::nullopt;
            // The player's own id and an id that was already read, perhaps on an earlier page, are
            // skipped. This keeps order and read in step, with one entry per friend.
            if (!id || id->empty() || *id == forUser || read.count(*id)) continue;
            const auto name = f.contains("name") ? AsText(f["name"]) : std::nullopt;
            auto profile = std::make_shared<UserProfile>(*id, name.value_or(""), PictureURL(f));
            // The picture already downloaded for this friend stays with them.
            if (auto old = m->GetFriend(*id); old && old->Avatar()) profile->SetAvatar(old->Avatar());
            read[*id] = profile;
            order.push_back(*id);
        }
        std::string next;
        if (auto p = j.find("paging"); p != j.end() && p->is_object())
            if (auto n = p->find("next"); n != p->end() && n->is_string()) next = n->get<std::string>();
        // Stops at the last page, at 20 pages or at 1000 friends, whichever comes first. If page
        // 20 still names a next one, it is not followed and the log says so.
        if (!next.empty() && page < MAX_FRIEND_PAGES && read.size() < MAX_FRIENDS) {
            m->ReadFriendsPage(next, forUser, page + 1, std::move(order), std::move(read));
            return;
        }
        if (!next.empty()) Logger::Error("friends past page " + std::to_string(page) + " are not read", TAG);
        m->friendsList = std::move(read);
        m->friendsOrder = std::move(order);
        // Runs once the new list is in place. Friends who kept their picture are passed over, and
        // cached pictures are set at once, before the waiting callers are answered.
        for (const auto& id : m->friendsOrder) {
            auto f = m->friendsList[id];
            if (!f->Avatar()) m->StartAvatarDownload(f);
        }
        m->FinishFriends(forUser);
    });
}

// Shared end of success and failure. The flag is cleared and the queue moved out first, so a
// callback may request the list again without disturbing this loop.
void FBManager::FinishFriends(const std::string&) {
    isRequestingFriendsList = false;
    auto waiting = std::move(waitingForFriends);
    waitingForFriends.clear();
    for (auto& cb : waiting) cb(friendsList);
}

// ---- Invitations, app events ----

void FBManager::OnInviteFriends() {
    // Without a session the press opens the login instead. The invitation is not resumed
    // afterwards; the player has to press again.
    if (!HasAccessToken()) {
        onFacebookLoginRequest();
        return;
    }
    engine::Ref<FBManager> self(this);
    const std::string user = GetUserID();
    Social::Network().AppRequest(INVITE_MESSAGE, inviteFriendsFilter, [self, user](Social::AppRequestResult r) {
        if (!self || r.cancelled || !r.error.empty()) return;
        // The dialog was opened for another player than the one logged in now.
        if (self->GetUserID() != user) return;
        // Empty ids are left out before joining: "11", "" and "22" give "11,22". The count below
        // is the commas plus one, here 2, which holds because an empty result has already
        // returned.
        std::string joined;
        for (const auto& id : r.to) {
            if (id.empty()) continue;
            if (!joined.empty()) joined += ",";
            joined += id;
        }
        if (joined.empty()) return;
        if (self->FriendsInvitedResponseEvent) self->FriendsInvitedResponseEvent->Raise(joined);
        const auto count = std::count(joined.begin(), joined.end(), ',') + 1;
        TrackingManager::SendEvent("invite_friends", std::to_string(count));
    });
}

void FBManager::LogAppEvent(const std::string& name, const std::map<std::string, std::string>& parameters,
                            std::optional<double> valueToSum) {
    Social::Network().LogAppEvent(name, valueToSum, parameters);
}

}  // namespace Marrowick
