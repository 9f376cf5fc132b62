#pragma once
// One social-network user: id, name, picture address, and the downloaded picture with the
// callbacks waiting for it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace Marrowick {

class UserProfile {
public:
    // Called with the profile's id, so a holder that shows someone else by then can tell.
    using AvatarCallback = std::function<void(const std::string& id, const std::shared_ptr<engine::Texture2D>& avatar)>;

    std::string Id;
    std::string Name;
    std::string PhotoURL;

    UserProfile() = default;
    UserProfile(std::string id, std::string name, std::string photoURL)
        : Id(std::move(id)), Name(std::move(name)), PhotoURL(std::move(photoURL)) {}

    // At once with the picture when present, otherwise queued until SetAvatar.
    void RequestAvatar(AvatarCallback callback);
    // Stores the picture and calls every queued callback in the order queued.
    void SetAvatar(std::shared_ptr<engine::Texture2D> texture);
    // The download failed: the waiting callbacks are dropped (a later request may try again).
    void DropAvatarRequests() { pending_.clear(); }

    const std::shared_ptr<engine::Texture2D>& Avatar() const { return avatar_; }
    size_t PendingAvatarRequests() const { return pending_.size(); }

private:
    std::shared_ptr<engine::Texture2D> avatar_;
    std::vector<AvatarCallback> pending_;
};

}  // namespace Marrowick
