#include "levels/story/SOHolder.h"

#include "progress/RoundInfo.h"
#include "progress/ServiceHooks.h"
#include "progress/ShopData.h"
#include "levels/story/StoryHooks.h"

namespace Marrowick {

void SOHolder::Awake() {
    SingletonPersistent<SOHolder>::Awake();
    if (IsDuplicate()) return;
    // The progress code opens its popups (the unlock announcements) through this hook. An
    // announcement earned by a win waits for the result screen: over the win sequence it could
    // not be tapped, and it would cover the cinematic.
    if (!ServiceHooks::Get().showPopup)
        ServiceHooks::Get().showPopup = [](int type) {
            SOHolder* holder = Instance();
            if (type != static_cast<int>(MenuType::POPUP_UNLOCKED) || !holder) {
                StoryHooks::PushMenu(static_cast<MenuType>(type));
                return;
            }
            holder->announcementRequested_ = true;
            holder->TryAnnounce();
        };
}

void SOHolder::Update() { TryAnnounce(); }

void SOHolder::TryAnnounce() {
    if (!announcementRequested_) return;
    if (!shopData || !shopData->HasAnnouncement()) {
        announcementRequested_ = false;
        return;
    }
    if (!StoryHooks::AnnouncementCanShow()) return;
    announcementRequested_ = false;
    StoryHooks::PushMenu(MenuType::POPUP_UNLOCKED);
}

const ColorItem* SOHolder::GetColorFromItemName(const std::string& itemName) const {
    if (!roundInfo || !shopData) return nullptr;
    int id = roundInfo->GetItemColor(itemName);
    return id < 0 ? nullptr : shopData->GetColorItemFromColorID(id);
}

}  // namespace Marrowick
