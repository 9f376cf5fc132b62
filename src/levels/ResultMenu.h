#pragma once
// The screen after a won level: the scene with the finished item through a live camera
// picture, the player's drawing, an ending phrase, a made-up player's drawing replayed,
// the unlocked count, and home / next / replay / share / save / watch-others.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/Channels.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "ui/MenuItem.h"

namespace engine {
class Animator;
class GameObject;
class ParticleEmitter;
class RawImage;
class RenderTexture;
class Sprite;
class Text;
class UIImage;
}  // namespace engine

namespace Marrowick {
class PaletteItem;
class RoundInfo;
class SaveGameData;
class ShopData;

// The cross-promotion service's answer to "is there something to show on the result screen";
// unset (no such service in this build) means nothing.
struct ResultMenuHooks {
    std::function<bool()> hasCrossPromo;
    static ResultMenuHooks& Get();
};

class ResultMenu : public MenuItem {
public:
    static constexpr int RATE_LEVEL_SHOWING = 9;
    static constexpr const char* SHOWING_RATE_ONE_TIME = "SHOWING_RATE_ONE_TIME";

    RoundInfo* roundInfo = nullptr;
    SaveGameData* gameData = nullptr;
    ShopData* shopData = nullptr;
    engine::Ref<engine::RawImage> bigImage;
    engine::Ref<engine::RawImage> smallImage;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    engine::Ref<engine::Text> ResultPhrase;
    engine::Ref<engine::GameObject> ResultDialog;
    engine::Ref<engine::RawImage> picture;
    BasicEvent* ShareEvent = nullptr;
    BasicEvent* rateEvent = nullptr;
    engine::Ref<engine::GameObject> objShare;
    engine::Ref<engine::GameObject> objSave;
    BasicEvent* fbLoginEvent = nullptr;
    StringEvent* OtherDrawingEvent = nullptr;
    engine::Ref<engine::Animator> WatchOtherAnimator;
    engine::Ref<engine::ParticleEmitter> completedParticle;
    BoolEvent* ActiveCameraRenderTexture = nullptr;
    BasicEvent* DeactiveDrawingModule = nullptr;
    engine::Ref<engine::Text> OtherTitle_01;
    engine::Ref<engine::Text> OtherTitle_02;
    engine::Ref<engine::GameObject> crossPromoButton;
    engine::Ref<engine::Text> UnlockedCount;
    engine::Ref<engine::RawImage> otherImage;             // shows the replay camera's picture
    std::shared_ptr<engine::RenderTexture> otherTexture;  // "n / total" levels won
    std::vector<engine::Ref<PaletteItem>> palette;        // the picker's colours, read-only
    // The card's look: its background takes cardColor, the head and the avatar their pictures.
    engine::Ref<engine::UIImage> imgBg;
    engine::Ref<engine::UIImage> imgHead;
    engine::Ref<engine::UIImage> imgAvata;
    engine::Ref<engine::GameObject> objMoney;
    engine::Ref<engine::GameObject> badge;
    engine::Color cardColor = engine::Color::White();
    std::shared_ptr<engine::Sprite> headSprite;
    std::shared_ptr<engine::Sprite> avatarSprite;
    bool isButtonPressed = false;
    bool isShowPopupShare = false;

    MenuType GetMenuType() override { return MenuType::MENU_RESULT; }
    void OnEnable() override;
    void OnDisable() override;
    void OnStartPlayingAnimShow() override;
    void OnEndPlayingAnimShow() override;
    void OnStartPlayingAnimHide() override;
    void OnEndPlayingAnimHide() override;
    void OnBackPressed() override { OnHomeButtonPressed(); }

    void OnHomeButtonPressed();
    void OnNextButtonPressed();
    void OnReplayButtonPressed();
    void OnShareButtonPressed();
    void OnSaveProcess();
    void OnLoginFBSucess();
    void OnWatchNowButtonPressed();
    void OnHideOtherDrawingPressed();
    void CheckCrossPromo();
    void LoadLevel();
    void OnReplayLevel();

    // Which group the button row shows for a level index: 0 share, 1 save, 2 cross-promotion.
    static int ButtonRowFor(int levelIndex, bool loggedIn);

private:
    void InitRenderImages();
    void ShowUnlocked();
    void ShowCardLook();
    void FillPalette();
    bool StartNextAction();
};

// The screen-recording buttons of the result screen's template: this game has none.
class Replay : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> objRec;
    engine::Ref<engine::GameObject> objReplayButton;
    std::string lastError;
    bool isWaitingReview = false;
    void OnEnable() override { Hide(); }
    void Start() override { Hide(); }

private:
    void Hide();
};

}  // namespace Marrowick
