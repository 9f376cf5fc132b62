#include "boot/GameInfo.h"
#include "engine/core/Registry.h"
#include "engine/ui/UIGraphics.h"
#include "progress/SaveGameData.h"
#include "social/PopupConflict.h"
#include "social/SyncDataManager.h"

namespace Marrowick {

void RegisterCloudTypes() {
    auto& reg = engine::ComponentRegistry::Instance();
    reg.Register<SyncDataManager>("SyncDataManager")
        .Base<engine::Behaviour>()
        .Field("gameInfo", &SyncDataManager::gameInfo)
        .Field("saveGameData", &SyncDataManager::saveGameData)
        .Field("DataConflictEvent", &SyncDataManager::DataConflictEvent)
        .Method("OnFacebookLogin", &SyncDataManager::OnFacebookLogin)
        .Method("OnSynchronizationData", &SyncDataManager::OnSynchronizationData)
        .Method("OnFacebookLogout", &SyncDataManager::OnFacebookLogout)
        .Method("OnChooseMyData", &SyncDataManager::OnChooseMyData)
        .Method("OnChooseServerData", &SyncDataManager::OnChooseServerData);
    reg.Register<ConflictDataItem>("ConflictDataItem")
        .Base<engine::Behaviour>()
        .Field("PlayerName", &ConflictDataItem::PlayerName)
        .Field("Levels", &ConflictDataItem::Levels)
        .Field("Hearts", &ConflictDataItem::Hearts)
        .Field("Picture", &ConflictDataItem::Picture);
    reg.Register<PopupConflict>("PopupConflict")
        .Base<PopupItem>()
        .Field("LocalData", &PopupConflict::LocalData)
        .Field("CloudData", &PopupConflict::CloudData)
        .Method("OnChooseMyData", &PopupConflict::OnChooseMyData)
        .Method("OnChooseServerData", &PopupConflict::OnChooseServerData)
        .Method("OnCloseButton", &PopupConflict::OnCloseButton);
}

}  // namespace Marrowick
