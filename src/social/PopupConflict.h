#pragma once
// The conflict popup: this device's record beside the server's, and the two choices.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "ui/MenuItem.h"

namespace engine {
class Text;
class UIImage;
}  // namespace engine

namespace Marrowick {

struct SyncGameData;
class UserProfile;

// One side of the popup: name, levels, hearts and the player's picture.
class ConflictDataItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> PlayerName;
    engine::Ref<engine::Text> Levels;
    engine::Ref<engine::Text> Hearts;
    engine::Ref<engine::UIImage> Picture;

    // The id whose picture the card shows ("" for the local player).
    std::string shownId;

    void SetInfo(const std::string& playerName, const SyncGameData& data);
    // The user's picture once it is downloaded, if the card still shows that user.
    void ShowPicture(const std::shared_ptr<UserProfile>& user);
    // "Level N" with the next level to play (finished levels + 1).
    static std::string LevelsText(const SyncGameData& data);
    // "<coloured hearts>/<cap>".
    static std::string HeartsText(const SyncGameData& data);
};

class PopupConflict : public PopupItem {
public:
    engine::Ref<ConflictDataItem> LocalData;
    engine::Ref<ConflictDataItem> CloudData;

    MenuType GetMenuType() override { return MenuType::POPUP_CONFLICT; }
    void OnEnable() override;
    void Update() override;
    void OnChooseMyData();
    void OnChooseServerData();
    // Close and back leave the question open (nothing is uploaded, it comes again later).
    void OnCloseButton() override;
    bool IsHidingItself() const { return hideWhenReady_; }

private:
    void Close();
    bool hideWhenReady_ = false;
};

}  // namespace Marrowick
