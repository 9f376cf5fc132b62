#include "levels/story/SOHolder.h"

#include "progress/RoundInfo.h"
#include "levels/story/StoryHooks.h"
#include "progress/ServiceHooks.h"
#include "progress/ShopData.h"
#include "ui/MenuItem.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"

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
    if (!AnnouncementCanShow()) return;
    announcementRequested_ = false;
    StoryHooks::PushMenu(MenuType::POPUP_UNLOCKED);
}

bool SOHolder::TransitionBusy() {
    Transition* fade = Transition::Instance();
    UIManager* ui = UIManager::Instance();
    return (fade && fade->IsInTransition()) || (ui && ui->IsMenuInTransition());
}

bool SOHolder::AnnouncementCanShow() {
    if (TransitionBusy()) return false;
    UIManager* ui = UIManager::Instance();
    if (!ui) return static_cast<bool>(StoryHooks::Get().pushMenu);  // a test's menu hook takes the popup at once
    if (ui->HasPopup(MenuType::POPUP_UNLOCKED)) return false;
    MenuItem* current = ui->GetCurrentMenu();
    if (!current) return false;
    switch (current->GetMenuType()) {
        case MenuType::MENU_INGAME:
        case MenuType::MENU_DRAW:
        case MenuType::MENU_CINEMATIC:
        case MenuType::MENU_LOADING: return false;
        default: return true;
    }
}

const ColorItem* SOHolder::GetColorFromItemName(const std::string& itemName) const {
    if (!roundInfo || !shopData) return nullptr;
    int id = roundInfo->GetItemColor(itemName);
    return id < 0 ? nullptr : shopData->GetColorItemFromColorID(id);
}

}  // namespace Marrowick
