/*
 * Tells the engine's component registry about the UI classes by name: each registration gives a
 * base class, plus such fields and methods as scene and template data may refer to. There are two
 * routes, the registry itself for a class with any base and the local Popup helper for direct
 * children of PopupItem. UIManager is reachable twice, once as itself and once through
 * UIManagerHandlers, whose methods find the live manager at call time and pass the call on. The
 * last function only adds the content folders and works apart from the registrations.
 */
#include "ui/UIShellTypes.h"

#include "ads/RewardedVideoButton.h"
#include "engine/app/Application.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/ui/Widgets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "progress/RoundInfo.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"
#include "ui/LanguageData.h"
#include "ui/LifeInfo.h"
#include "ui/ColorItemsGroup.h"
#include "ui/MainMenu.h"
#include "ui/PopupUnlocked.h"
#include "ui/Popups.h"
#include "ui/TextFit.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"

namespace Marrowick {

namespace {
// Starts the registration of a popup that derives directly from PopupItem and hands back the
// builder, so the caller goes straight on with its Field and Method calls. A class with another
// base must go through reg.Register and name that base itself.
template <class T>
engine::TypeBuilder<T> Popup(const std::string& name) {
    // The word template is required because the builder's type depends on T; without it the
    // compiler would read the angle bracket after Base as a less-than sign.
    return engine::ComponentRegistry::Instance().Register<T>(name).template Base<PopupItem>();
}
}  // namespace

// Each string is the name data uses and is separate from the C++ identifier. Renaming a member in
// code leaves the registered name as it was, while changing the string cuts off data that still
// uses the old one. The compiler checks the member pointers, but not the strings.
void RegisterUIShellTypes() {
    auto& reg = engine::ComponentRegistry::Instance();

    // PopupItem is named as the base here although its own registration comes further down, so
    // this function counts on a base link not needing its target to be registered yet. The same
    // holds for PopupHeart and PopupGift.
    reg.Register<PopupUnlocked>("PopupUnlocked")
        .Field("shopData", &PopupUnlocked::shopData)
        .Field("gameData", &PopupUnlocked::gameData)
        .Field("Title", &PopupUnlocked::Title)
        .Field("HeartGroup", &PopupUnlocked::HeartGroup)
        .Field("plusHearts", &PopupUnlocked::plusHearts)
        .Field("ColorGroup", &PopupUnlocked::ColorGroup)
        .Field("ColorItem", &PopupUnlocked::ColorItem)
        .Method("OnCollect", &PopupUnlocked::OnCollect)
        .Base<PopupItem>();
    // LifeInfo is a plain Behaviour and not a menu, so the names registered for MenuItem and
    // PopupItem do not apply to it.
    reg.Register<LifeInfo>("LifeInfo")
        .Field("HeartPref", &LifeInfo::HeartPref)
        .Field("HeartsContainer", &LifeInfo::HeartsContainer)
        .Field("HeartSprites", &LifeInfo::HeartSprites)
        .Field("Description", &LifeInfo::Description)
        .Field("gameData", &LifeInfo::gameData)
        .Field("rewardedButton", &LifeInfo::rewardedButton)
        .Method("Refresh", &LifeInfo::Refresh)
        .Method("OnRewardedCallback", &LifeInfo::OnRewardedCallback)
        .Base<engine::Behaviour>();
    reg.Register<PopupHeart>("PopupHeart")
        .Field("InitFirebaseEvent", &PopupHeart::InitFirebaseEvent)
        .Method("OnInviteButtonPressed", &PopupHeart::OnInviteButtonPressed)
        .Base<PopupItem>();
    // Gift and inbox each have a button field, a content field and a press method here. A third
    // tab would need the same three entries before data could wire it.
    reg.Register<PopupGift>("PopupGift")
        .Field("GiftTabButton", &PopupGift::GiftTabButton)
        .Field("InboxTabButton", &PopupGift::InboxTabButton)
        .Field("GiftContent", &PopupGift::GiftContent)
        .Field("InboxContent", &PopupGift::InboxContent)
        .Field("lbTitle", &PopupGift::lbTitle)
        .Method("OnInboxTabPressed", &PopupGift::OnInboxTabPressed)
        .Method("OnGiftTabPressed", &PopupGift::OnGiftTabPressed)
        .Method("OnInviteButtonPressed", &PopupGift::OnInviteButtonPressed)
        .Base<PopupItem>();

    // Base comes first here and last in the registrations above; the builder takes its calls in
    // either order.
    reg.Register<TextFit>("TextFit").Base<engine::Behaviour>().Field("text", &TextFit::text).Field("minSize", &TextFit::minSize);
    // The registered pointers keep C++ virtual dispatch: where a subclass overrides a method, as
    // PopupExit does with OnEndPlayingAnimShow, a call through the MenuItem pointer lands in the
    // override. PopupExit has no second entry for it.
    reg.Register<MenuItem>("MenuItem")
        .Base<engine::Behaviour>()
        .Field("animator", &MenuItem::animator)
        .Method("PlayShowAnimation", &MenuItem::PlayShowAnimation)
        .Method("OnStartPlayingAnimShow", &MenuItem::OnStartPlayingAnimShow)
        .Method("OnEndPlayingAnimShow", &MenuItem::OnEndPlayingAnimShow)
        .Method("PlayHideAnimation", &MenuItem::PlayHideAnimation)
        .Method("OnStartPlayingAnimHide", &MenuItem::OnStartPlayingAnimHide)
        .Method("OnEndPlayingAnimHide", &MenuItem::OnEndPlayingAnimHide)
        .Method("OnBackPressed", &MenuItem::OnBackPressed);
    reg.Register<PopupItem>("PopupItem").Base<MenuItem>().Method("OnCloseButton", &PopupItem::OnCloseButton);
    // menuType is a field here, so data can supply the type, whereas classes such as
    // PopupConfirmation return a fixed one from GetMenuType.
    reg.Register<GenericPopup>("GenericPopup").Base<PopupItem>().Field("menuType", &GenericPopup::menuType);
    // Same arrangement as GenericPopup, but based on MenuItem, so OnCloseButton is not part of it.
    reg.Register<GenericMenu>("GenericMenu").Base<MenuItem>().Field("menuType", &GenericMenu::menuType);

    // The twelve methods without arguments are bound by pointer and listed again in the forwarded
    // table below; one added here must be added there too if data is to reach it through the
    // handlers. PushPopUp and PushMenu take an int from data and cast it to MenuType, so the
    // number must be a valid enumerator value, and reordering the enumerators changes what a
    // stored number opens. PopPopup needs a lambda because a bare member pointer could not supply
    // the fixed false.
    reg.Register<UIManager>("UIManager")
        .Base<engine::Behaviour>()
        .Field("PositionsTransforms", &UIManager::PositionsTransforms)
        .Field("menus", &UIManager::menus)
        .Field("notification", &UIManager::notification)
        .Field("PushMenuEvent", &UIManager::PushMenuEvent)
        .Field("PopMenuEvent", &UIManager::PopMenuEvent)
        .Field("MenuFocusEvent", &UIManager::MenuFocusEvent)
        .Field("MenuDefocusEvent", &UIManager::MenuDefocusEvent)
        .Field("ResultRaise", &UIManager::ResultRaise)
        .Field("uiCamera", &UIManager::uiCamera)
        .Field("inputGuard", &UIManager::inputGuard)
        .Method("OnSettingButtonPressed", &UIManager::OnSettingButtonPressed)
        .Method("OnShopButtonPressed", &UIManager::OnShopButtonPressed)
        .Method("OnMenuLevelButtonPressed", &UIManager::OnMenuLevelButtonPressed)
        .Method("OnHomeButtonPressed", &UIManager::OnHomeButtonPressed)
        .Method("OnHeartButtonPressed", &UIManager::OnHeartButtonPressed)
        .Method("OnGiftButtonPressed", &UIManager::OnGiftButtonPressed)
        .Method("OnConflictData", &UIManager::OnConflictData)
        .Method("OnRate", &UIManager::OnRate)
        .Method("OnUpdate", &UIManager::OnUpdate)
        .Method("OnStorageException", &UIManager::OnStorageException)
        .Method("OnComingSoonEventTrigger", &UIManager::OnComingSoonEventTrigger)
        .Method("OnHintButtonPressed", &UIManager::OnHintButtonPressed)
        .MethodFn<int>("PushPopUp", [](UIManager& m, int type) { m.PushPopUp(static_cast<MenuType>(type)); })
        .MethodFn<int>("PushMenu", [](UIManager& m, int type) { m.PushMenu(static_cast<MenuType>(type)); })
        .MethodFn("PopPopup", [](UIManager& m) { m.PopPopup(false); });

    {
        // Kept in a variable because both the loop and the chain after it add to this one
        // registration.
        auto handlers = reg.Register<UIManagerHandlers>("UIManagerHandlers").Base<engine::Behaviour>();
        using H = void (UIManager::*)();
        // Only a method that takes nothing and returns void fits H. Default arguments do not help,
        // since they are not part of a pointer's type, so calls with arguments go in the chain
        // after the loop.
        const std::pair<const char*, H> forwarded[] = {
            {"OnSettingButtonPressed", &UIManager::OnSettingButtonPressed},
            {"OnShopButtonPressed", &UIManager::OnShopButtonPressed},
            {"OnMenuLevelButtonPressed", &UIManager::OnMenuLevelButtonPressed},
            {"OnHomeButtonPressed", &UIManager::OnHomeButtonPressed},
            {"OnHeartButtonPressed", &UIManager::OnHeartButtonPressed},
            {"OnGiftButtonPressed", &UIManager::OnGiftButtonPressed},
            {"OnConflictData", &UIManager::OnConflictData},
            {"OnRate", &UIManager::OnRate},
            {"OnUpdate", &UIManager::OnUpdate},
            {"OnStorageException", &UIManager::OnStorageException},
            {"OnComingSoonEventTrigger", &UIManager::OnComingSoonEventTrigger},
            {"OnHintButtonPressed", &UIManager::OnHintButtonPressed},
        };
        for (const auto& entry : forwarded) {
            // Copied out so that the lambda holds the pointer by value. The table is local to this
            // block and gone by the time a handler is called, so a reference into it would dangle.
            const auto method = entry.second;
            handlers.MethodFn(entry.first, [method](UIManagerHandlers&) {
                // The manager is looked up at each call and not at registration, when none need
                // exist yet. With no manager the call does nothing.
                if (UIManager* ui = UIManager::Instance()) (ui->*method)();
            });
        }
        // The same three names and argument types as on UIManager, so an event in data can be
        // aimed at either component without other changes.
        handlers
            .MethodFn<int>("PushPopUp",
                           [](UIManagerHandlers&, int type) {
                               if (UIManager* ui = UIManager::Instance()) ui->PushPopUp(static_cast<MenuType>(type));
                           })
            .MethodFn<int>("PushMenu",
                           [](UIManagerHandlers&, int type) {
                               if (UIManager* ui = UIManager::Instance()) ui->PushMenu(static_cast<MenuType>(type));
                           })
            .MethodFn("PopPopup", [](UIManagerHandlers&) {
                // The event passes no argument; the false is fixed here, as in the UIManager
                // entry.
                if (UIManager* ui = UIManager::Instance()) ui->PopPopup(false);
            });
    }

    // PopupLanguages passes its own length with its fade calls, so look there too when changing
    // how long fades take.
    reg.Register<Transition>("Transition")
        .Base<engine::Behaviour>()
        .Field("Screen", &Transition::Screen)
        .Field("fadeTime", &Transition::fadeTime);

    // OnBackButtonPressed is a separate entry from the OnBackPressed registered for MenuItem; take
    // care which of the two names data uses.
    reg.Register<MainMenu>("MainMenu")
        .Base<MenuItem>()
        .Field("saveGameData", &MainMenu::saveGameData)
        .Field("crossPromoButton", &MainMenu::crossPromoButton)
        .Field("crossPromoAnimator", &MainMenu::crossPromoAnimator)
        .Method("OnPlayButtonPressed", &MainMenu::OnPlayButtonPressed)
        .Method("OnBackButtonPressed", &MainMenu::OnBackButtonPressed);
    // Only two data fields are registered, so this entry offers no method to call by name.
    reg.Register<ShellStartup>("ShellStartup")
        .Base<engine::Behaviour>()
        .Field("saveGameData", &ShellStartup::saveGameData)
        .Field("roundInfo", &ShellStartup::roundInfo);

    // From here on the direct popups use the helper, so PopupItem no longer shows in their chains.
    // Fields and methods may be mixed, as FBLogoutEvent after a run of methods shows.
    Popup<PopupSettings>("PopupSettings")
        .Field("buildVersion", &PopupSettings::buildVersion)
        .Field("buildNumber", &PopupSettings::buildNumber)
        .Field("debugInfo", &PopupSettings::debugInfo)
        .Field("CurrentLanguage", &PopupSettings::CurrentLanguage)
        .Field("DisconnectButton", &PopupSettings::DisconnectButton)
        .Field("musicLockedLine", &PopupSettings::musicLockedLine)
        .Field("sfxLockedLine", &PopupSettings::sfxLockedLine)
        .Field("crossPromoButton", &PopupSettings::crossPromoButton)
        .Method("OnMusicButtonPressed", &PopupSettings::OnMusicButtonPressed)
        .Method("OnSFXsButtonPressed", &PopupSettings::OnSFXsButtonPressed)
        .Method("OnLanguageButtonPressed", &PopupSettings::OnLanguageButtonPressed)
        .Method("OnDiscordButtonPressed", &PopupSettings::OnDiscordButtonPressed)
        .Field("FBLogoutEvent", &PopupSettings::FBLogoutEvent)
        .Method("OnFacebookLogout", &PopupSettings::OnFacebookLogout);
    // LanguagePref names the template and Content is the parent that PopupLanguages::Awake uses to
    // make the language buttons from languageData. The buttons themselves have no entry, as they
    // come into being at run time.
    Popup<PopupLanguages>("PopupLanguages")
        .Field("languageData", &PopupLanguages::languageData)
        .Field("LanguagePref", &PopupLanguages::LanguagePref)
        .Field("Content", &PopupLanguages::Content);
    Popup<PopupNotification>("PopupNotification")
        .Field("Title", &PopupNotification::Title)
        .Field("Description", &PopupNotification::Description);
    // Only the texts and the button methods are open to data. The callbacks behind the buttons are
    // set in code through SetInfo; without that call a press only plays its sound and closes the
    // popup.
    Popup<PopupConfirmation>("PopupConfirmation")
        .Field("Title", &PopupConfirmation::Title)
        .Field("Description", &PopupConfirmation::Description)
        .Method("OnConfirmButtonPressed", &PopupConfirmation::OnConfirmButtonPressed)
        .Method("OnCancelButtonPressed", &PopupConfirmation::OnCancelButtonPressed);
    Popup<PopupExit>("PopupExit")
        .Field("crossPromoButton", &PopupExit::crossPromoButton)
        .Method("OnConfirmExit", &PopupExit::OnConfirmExit);
    Popup<PopupRate>("PopupRate")
        .Field("objRate", &PopupRate::objRate)
        .Field("objThankyou", &PopupRate::objThankyou)
        .Method("OnRateStart", &PopupRate::OnRateStart);
    Popup<PopupName>("PopupName")
        .Method("OnInputValueChanged", &PopupName::OnInputValueChanged)
        .Method("OnOKButtonPressed", &PopupName::OnOKButtonPressed);
    Popup<PopupPause>("PopupPause").Method("OnMenuSelectButtonPressed", &PopupPause::OnMenuSelectButtonPressed);
    Popup<PopupUpdate>("PopupUpdate").Method("OnClickUpdate", &PopupUpdate::OnClickUpdate);
    // OnLoginSuccess is registered so that data can call it by name; it closes the popup.
    Popup<PopupConnect>("PopupConnect")
        .Field("plusNumber", &PopupConnect::plusNumber)
        .Field("FBLoginEvent", &PopupConnect::FBLoginEvent)
        .Method("OnFacebookLoginPressed", &PopupConnect::OnFacebookLoginPressed)
        .Method("OnLoginSuccess", &PopupConnect::OnLoginSuccess);
    Popup<PopupShare>("PopupShare")
        .Field("ItemName", &PopupShare::ItemName)
        .Field("picture", &PopupShare::picture)
        .Field("EndGamePhrase", &PopupShare::EndGamePhrase)
        .Field("roundInfo", &PopupShare::roundInfo)
        .Field("ShareEvent", &PopupShare::ShareEvent)
        .Field("StorageExceptionEvent", &PopupShare::StorageExceptionEvent)
        .Field("badge", &PopupShare::badge)
        .Field("cardBackground", &PopupShare::cardBackground)
        .Field("cardColor", &PopupShare::cardColor);
    // Derives from Behaviour, so it cannot use the helper, which would set PopupItem as its base.
    reg.Register<ShareMgr>("ShareMgr").Base<engine::Behaviour>().Method("OnShareEvent", &ShareMgr::OnShareEvent);

    // The popup registers just a link to the colour grid; the grid's own wiring is on
    // ColorItemsGroup below.
    Popup<PopupItems>("PopupItems").Field("colorItemsGroup", &PopupItems::colorItemsGroup);
    // Fields only: the press method is registered on the single cell, as ColorItemCell::OnPressed.
    reg.Register<ColorItemsGroup>("ColorItemsGroup")
        .Base<engine::Behaviour>()
        .Field("shopData", &ColorItemsGroup::shopData)
        .Field("gameData", &ColorItemsGroup::gameData)
        .Field("shopItemTemplate", &ColorItemsGroup::shopItemTemplate)
        .Field("Content", &ColorItemsGroup::Content)
        .Field("PaletteGroup", &ColorItemsGroup::PaletteGroup)
        .Field("LockedGroup", &ColorItemsGroup::LockedGroup)
        .Field("UnlockedGroup", &ColorItemsGroup::UnlockedGroup)
        .Field("progressDescription", &ColorItemsGroup::progressDescription)
        .Field("progressBar", &ColorItemsGroup::progressBar)
        .Field("progressText", &ColorItemsGroup::progressText)
        .Field("objInvite", &ColorItemsGroup::objInvite)
        .Field("objSend", &ColorItemsGroup::objSend)
        .Field("objOther", &ColorItemsGroup::objOther)
        .Field("rectTransform", &ColorItemsGroup::rectTransform);
    reg.Register<ColorItemCell>("ColorItemCell")
        .Base<engine::Behaviour>()
        .Field("colorImage", &ColorItemCell::colorImage)
        .Field("lockIcon", &ColorItemCell::lockIcon)
        .Field("chosenMark", &ColorItemCell::chosenMark)
        .Field("selectedMark", &ColorItemCell::selectedMark)
        .Field("newMark", &ColorItemCell::newMark)
        .Method("OnPressed", &ColorItemCell::OnPressed);
    // Unlike ColorItemCell it registers no press method, so an event in data has nothing to call
    // on it through this entry.
    reg.Register<PaletteSlot>("PaletteSlot")
        .Base<engine::Behaviour>()
        .Field("colorImage", &PaletteSlot::colorImage)
        .Field("lockIcon", &PaletteSlot::lockIcon);
}

// Adds paths only and registers no types, so RegisterUIShellTypes has to be called as well for
// these files to use the names above. root is the folder that contains content, not content
// itself: a root of game leads to game/content/ui/scenes.
void AddUIShellContent(engine::Application& app, const std::filesystem::path& root) {
    const auto ui = root / "content" / "ui";
    app.engine().scenes().AddFolder((ui / "scenes").string());
    app.engine().scenes().AddTemplateFolder((ui / "menus").string());
    app.engine().assets().AddFolder((ui / "assets").string());
}

}  // namespace Marrowick
