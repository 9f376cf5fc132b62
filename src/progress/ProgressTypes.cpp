/*
 * Tells the component registry how to build the progress assets and components from asset files:
 * each type goes in under a string name, with the fields a file may fill and the methods that can
 * be called by name. RegisterProgressTypes makes these entries in the one shared registry, so it
 * has to run before an asset naming one of the types is loaded. ReadField covers the shop's colour
 * entries, which ShopData parses as whole values rather than field by field.
 */
#include "progress/ProgressTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/UIGraphics.h"
#include "progress/HeartHUD.h"
#include "progress/LocalPNMgr.h"
#include "progress/RewardListener.h"
#include "progress/RoundInfo.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"
#include "progress/ShopItem.h"

namespace Marrowick {

// Catalogue entries in asset files; found by the registry's readers through the type.
bool ReadField(ColorItem& out, const nlohmann::json& j, engine::LoadContext& ctx) {
    try {
        // A throw leaves before the assignment, so on failure `out` keeps its old value and the
        // caller learns of it through false and the context's error.
        out = ShopData::ReadColorItem(j);
        return true;
    } catch (const std::exception& e) {
        ctx.Error(std::string("bad colour item: ") + e.what());
        return false;
    }
}

void RegisterProgressTypes() {
    auto& reg = engine::ComponentRegistry::Instance();
    // The strings are what asset files refer to, so renaming one breaks the files that use it even
    // when the C++ member keeps its name. The saved record is not among the fields: LoadLocal
    // fills it from offline data.
    reg.Register<SaveGameData>("SaveGameData")
        .Field("shopData", &SaveGameData::shopData)
        .Field("roundInfo", &SaveGameData::roundInfo)
        .Field("HeartChangedEvent", &SaveGameData::HeartChangedEvent)
        .Field("SynchronizeLevelEvent", &SaveGameData::SynchronizeLevelEvent)
        .Field("HeartAddedAnimEvent", &SaveGameData::HeartAddedAnimEvent)
        .Field("UnlockedItemEvent", &SaveGameData::UnlockedItemEvent)
        .Method("LoadLocal", &SaveGameData::LoadLocal)
        .Method("SaveLocal", &SaveGameData::SaveLocal)
        .Method("RefreshHeart", &SaveGameData::RefreshHeart)
        .Method("AddHearts", &SaveGameData::AddHearts)
        .Method("FinishWatchStory", &SaveGameData::FinishWatchStory)
        .Method("NextDay", &SaveGameData::NextDay);
    reg.Register<ShopData>("ShopData")
        .Field("colorItems", &ShopData::colorItems)
        .Method("LoadLocal", &ShopData::LoadLocal)
        .MethodFn("SaveLocal", std::function<void(ShopData&)>([](ShopData& s) { s.SaveLocal(); }))
        .Method("ResetNewItem", &ShopData::ResetNewItem);
    reg.Register<HeartHUD>("HeartHUD")
        .Field("gameData", &HeartHUD::gameData)
        .Field("HeartInfo", &HeartHUD::HeartInfo)
        .Field("DescriptionGroup", &HeartHUD::DescriptionGroup)
        .Field("Description", &HeartHUD::Description)
        .Method("Refresh", &HeartHUD::Refresh)
        .Base<engine::Behaviour>();
    // Only the save game link and the catalogue list come from a file; the current level, colour
    // map and share image are run-time state. SaveGameData and RoundInfo point at each other: a
    // sync there calls InitItemsColor here, which reads that record and may save it.
    reg.Register<RoundInfo>("RoundInfo")
        .Field("gameData", &RoundInfo::gameData)
        .Field("catalogs", &RoundInfo::catalogs)
        .Method("Initialize", &RoundInfo::Initialize)
        .Method("ResetAll", &RoundInfo::ResetAll)
        .Method("SetLevel", &RoundInfo::SetLevel);
    // reloadLevel is a static function object set from code, so it has no entry.
    reg.Register<RewardListener>("RewardListener")
        .Field("saveGameData", &RewardListener::saveGameData)
        .Field("shopData", &RewardListener::shopData)
        .Field("roundInfo", &RewardListener::roundInfo)
        .Method("OnLoginSuccess", &RewardListener::OnLoginSuccess)
        .Method("OnFriendsInvitedResponse", &RewardListener::OnFriendsInvitedResponse)
        .Method("OnInviteFriendRewarded", &RewardListener::OnInviteFriendRewarded)
        .Method("OnUnlockedItem", &RewardListener::OnUnlockedItem)
        .Method("OnSynchronizeLevel", &RewardListener::OnSynchronizeLevel)
        .Base<engine::Behaviour>();
    reg.Register<ShopItem>("ShopItem")
        .Field("SelectedBG", &ShopItem::SelectedBG)
        .Field("LockedIcon", &ShopItem::LockedIcon)
        .Field("ChosenIcon", &ShopItem::ChosenIcon)
        .Field("NewItem", &ShopItem::NewItem)
        .Field("ColorItem", &ShopItem::ColorItem)
        .Field("id", &ShopItem::id)
        .Method("OnPressed", &ShopItem::OnPressed)
        .Base<engine::Behaviour>();
    reg.Register<ShopNotify>("ShopNotify")
        .Field("shopData", &ShopNotify::shopData)
        .Field("Notification", &ShopNotify::Notification)
        .Field("Number", &ShopNotify::Number)
        .Base<engine::Behaviour>();
    reg.Register<LocalNotificationQF>("LocalNotificationQF")
        .Field("AlertTitleID", &LocalNotificationQF::AlertTitleID)
        .Field("AlertDescriptionID", &LocalNotificationQF::AlertDescriptionID);
    // Clearing and the pause handler have no entry; only scheduling can be called by name.
    reg.Register<LocalPNMgr>("LocalPNMgr")
        .Base<engine::Behaviour>()
        .Field("gameData", &LocalPNMgr::gameData)
        .Field("DailyRewardPN", &LocalPNMgr::DailyRewardPN)
        .Field("FullHeartsPN", &LocalPNMgr::FullHeartsPN)
        .Method("ScheduleNotifications", &LocalPNMgr::ScheduleNotifications);
}

}  // namespace Marrowick
