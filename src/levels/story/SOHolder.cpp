#include "levels/story/SOHolder.h"

#include "levels/RoundInfo.h"
#include "progress/ShopData.h"

namespace Marrowick {

const ColorItem* SOHolder::GetColorFromItemName(const std::string& itemName) const {
    if (!roundInfo || !shopData) return nullptr;
    int id = roundInfo->GetItemColor(itemName);
    return id < 0 ? nullptr : shopData->GetColorItemFromColorID(id);
}

}  // namespace Marrowick
