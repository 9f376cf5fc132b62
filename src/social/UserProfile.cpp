#include "social/UserProfile.h"

#include "engine/gfx/Texture.h"

namespace Marrowick {

void UserProfile::RequestAvatar(AvatarCallback callback) {
    if (!callback) return;
    if (avatar_) callback(Id, avatar_);
    else pending_.push_back(std::move(callback));
}

void UserProfile::SetAvatar(std::shared_ptr<engine::Texture2D> texture) {
    avatar_ = std::move(texture);
    if (!avatar_) return;
    // A callback may queue another request: it waits for the next picture.
    std::vector<AvatarCallback> waiting = std::move(pending_);
    pending_.clear();
    for (auto& cb : waiting) cb(Id, avatar_);
}

}  // namespace Marrowick
