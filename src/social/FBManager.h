#pragma once
// The game's one gateway to the social network (sdk/services/social): initialisation, app
// activation, login and logout, the access token, the player's profile, the friends who play,
// their pictures, invitations and app events. What happened is told over event channels.
//
// One player at a time: the profile, friends and every answer belong to the token's user. When
// the token's user changes (logout, another login) the old player's profile and friends are
// forgotten, and answers to requests made for another user are dropped.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singletons.h"
#include "core/events/Channels.h"
#include "engine/core/CallbackList.h"
#include "social/UserProfile.h"

namespace engine {
class Texture2D;
}

namespace Marrowick {

class FBManager : public Quillfen::Utilities::SingletonPersistent<FBManager> {
public:
    static constexpr const char* TAG = "[FBManager]";
    static constexpr const char* FBUID_KEY = "FBUID";
    static constexpr const char* INVITE_MESSAGE = "Come and Join me on the best Marrowick!";
    static constexpr const char* ME_QUERY = "me?fields=id,name,picture{url}";
    static constexpr const char* FRIENDS_QUERY = "/me/friends?fields=picture{url},name";
    // Friends' pages followed at most (the first included), and friends kept at most.
    static constexpr int MAX_FRIEND_PAGES = 20;
    static constexpr size_t MAX_FRIENDS = 1000;
    // A picture larger than this (bytes of the download, or pixels once decoded) is refused.
    static constexpr int64_t MAX_PICTURE_BYTES = 2 * 1024 * 1024;
    static constexpr int64_t MAX_PICTURE_PIXELS = 1024 * 1024;

    using Clock = std::chrono::system_clock;
    using ProfileCallback = std::function<void(const std::shared_ptr<UserProfile>&)>;
    using FriendsMap = std::map<std::string, std::shared_ptr<UserProfile>>;
    using FriendsCallback = std::function<void(const FriendsMap&)>;

    // Channels (shared assets, set by the scene data).
    BasicEvent* LoginSuccessEvent = nullptr;
    BasicEvent* LogoutSuccessEvent = nullptr;
    BasicEvent* SynchronizeDataEvent = nullptr;
    StringEvent* FriendsInvitedResponseEvent = nullptr;

    std::vector<std::string> permissions{"public_profile", "user_friends"};
    std::vector<std::string> inviteFriendsFilter{"app_non_users"};

    // Called at logout, before the network's logout: the cloud save's forced upload is made
    // here, while the token is still valid.
    engine::CallbackList<> BeforeLogout;

    // Every tracked app event also goes to the network's app-event log.
    void Awake() override;
    void OnDestroy() override;
    // A resume reports activation (the start's report is the boot's call).
    void OnApplicationPause(bool paused) override;

    // Initialises the network once (a call while it initialises waits for it), reports app
    // activation once per call, runs callback.
    void FBAppActive(std::function<void()> callback = {});
    void CheckStatus();
    bool HasAccessToken() const;
    // True when `time` is before now; both are instants, so local time zones never matter.
    static bool IsExpired(Clock::time_point time);

    void onFacebookLoginRequest();
    void onFacebookLogoutRequest();
    void OnInviteFriends();

    void RequestCurrentUser(ProfileCallback callback, bool forceRefresh = false);
    void RequestFriendList(FriendsCallback callback, bool forceRefresh = false);
    std::shared_ptr<UserProfile> GetFriend(const std::string& fbid) const;
    // Friends in the order the network listed them.
    std::vector<std::shared_ptr<UserProfile>> FriendsInOrder() const;
    const FriendsMap& Friends() const { return friendsList; }
    int FriendsCount() const { return static_cast<int>(friendsList.size()); }

    // With a valid token: the token's user id; without one: "".
    std::string GetUserID() const;
    std::string GetUserName() const;
    const std::shared_ptr<UserProfile>& CurrentUser() const { return currentUser; }
    // The valid token's text and its expiry instant; "" / none without a valid token.
    std::string AccessTokenString() const;
    std::optional<Clock::time_point> AccessTokenExpiry() const;

    const std::map<std::string, std::shared_ptr<engine::Texture2D>>& GetCachedTexture() const { return cachedTexture; }
    void OnRequestAvatarCallback(const std::shared_ptr<UserProfile>& user, std::shared_ptr<engine::Texture2D> avatar);

    // Records an app event at the network (tracking sends every event here as well).
    void LogAppEvent(const std::string& name, const std::map<std::string, std::string>& parameters = {},
                     std::optional<double> valueToSum = std::nullopt);

    bool IsRequestingFriendsList() const { return isRequestingFriendsList; }
    bool IsInitializing() const { return isInitializing; }

private:
    // Forgets the player's profile and friends when the token's user is not theirs.
    void ForgetIfOtherUser(const std::string& tokenUser);
    void ForgetPlayer();
    void StartAvatarDownload(const std::shared_ptr<UserProfile>& user);
    void ReadFriendsPage(const std::string& query, std::string forUser, int page, std::vector<std::string> order,
                         FriendsMap read);
    void FinishFriends(const std::string& forUser);
    void ParseProfile(const std::string& raw, const std::string& forUser, ProfileCallback callback);

    std::shared_ptr<UserProfile> currentUser;
    FriendsMap friendsList;
    std::vector<std::string> friendsOrder;
    std::map<std::string, std::shared_ptr<engine::Texture2D>> cachedTexture;
    // The user that currentUser and friendsList belong to.
    std::string playerUser;
    bool isRequestingFriendsList = false;
    bool isRequestingProfile = false;
    bool isInitializing = false;
    int trackingListener_ = -1;  // the id of the listener that logs app events
    std::vector<std::function<void()>> waitingForInit;
    std::vector<FriendsCallback> waitingForFriends;
    std::vector<ProfileCallback> waitingForProfile;
    // Bumped whenever the player is forgotten: answers from before are dropped.
    int generation = 0;
};

}  // namespace Marrowick
