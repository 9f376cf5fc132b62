#include "levels/story/SOHolder.h"

#include "levels/RoundInfo.h"
#include "progress/ServiceHooks.h"
#include "progress/ShopData.h"
#include "levels/story/StoryHooks.h"

namespace Marrowick {

void SOHolder::Awake() {
    SingletonPersistent<SOHolder>::Awake();
    if (IsDuplicate()) return;
    // The progress code opens its popups (the unlock announcements) through this hook.
    if (!ServiceHooks::Get().showPopup)
        ServiceHooks::Get().showPopup = [](int type) { StoryHooks::PushMenu(static_cast<MenuType>(type)); };
}

const ColorItem* SOHolder::GetColorFromItemName(const std::string& itemName) const {
    if (!roundInfo || !shopData) return nullptr;
    int id = roundInfo->GetItemColor(itemName);
    return id < 0 ? nullptr : shopData->GetColorItemFromColorID(id);
}

}  // namespace Marrowick
