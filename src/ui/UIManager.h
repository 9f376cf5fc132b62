#pragma once
// The menu and popup manager: creates every menu and popup from its template on
// demand, caches them by MenuType and shows them through a menu stack (FOREGROUND
// layer) and a popup stack (OVERLAY layer) with animated transitions, routes the
// back key to the topmost item and offers the button handlers the screens wire.
//
// Guards: a menu push (and the old menus it pops) holds the menu flag from its first
// step to its last; a popup push or pop holds the popup flag; ResetAllUI holds both
// for its whole run. Requests dropped by a guard never call their callback.
// While any of them runs, or the fade screen is not clear, the input guard (a
// full-screen graphic above every menu and popup) takes every tap and the back key
// is ignored, so no button can start a second screen change halfway through one.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Singletons.h"
#include "core/events/Channels.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "ui/MenuItem.h"
#include "core/MenuType.h"

namespace engine {
class Camera;
class Graphic;
class GameObject;
class LoadContext;
}  // namespace engine

namespace Marrowick {

struct MenuDef {
    MenuType type = MenuType::MENU_DEFAULT;
    std::string resourcePath;  // template name
};
// Template form: {"type": 1 or "MENU_MAIN", "resourcePath": "MenuMain"}.
bool ReadField(MenuDef& out, const nlohmann::json& j, engine::LoadContext& ctx);

// "MENU_MAIN" for MenuType::MENU_MAIN; the number for a value outside the table.
std::string MenuTypeName(MenuType type);
bool MenuTypeFromName(const std::string& name, MenuType& out);

// What the manager asks of services that other subsystems own. The defaults keep the
// shell running without them: no Facebook token, every episode ready.
struct UIManagerHooks {
    std::function<bool()> hasFacebookToken;
    std::function<bool(int episode)> isEpisodeReady;
    // Clears the level spawner's template cache before an episode loads.
    std::function<void()> clearTemplateCache;
    static UIManagerHooks& Get();
};

// The loading menu (start-up menus) takes over an episode that is not ready yet.
class IEpisodeLoader {
public:
    virtual ~IEpisodeLoader() = default;
    virtual void StartLoadingProcess(int episode, std::function<void()> callbackDone) = 0;
};

class UIManager : public Quillfen::Utilities::SingletonPersistent<UIManager> {
public:
    static constexpr const char* TAG = "[UIManager]";
    using Callback = std::function<void()>;

    std::vector<engine::Ref<engine::Transform>> PositionsTransforms;
    std::vector<MenuDef> menus;
    engine::Ref<engine::GameObject> notification;
    MenuTypeEvent* PushMenuEvent = nullptr;
    MenuTypeEvent* PopMenuEvent = nullptr;
    MenuTypeEvent* MenuFocusEvent = nullptr;
    MenuTypeEvent* MenuDefocusEvent = nullptr;
    BoolEvent* ResultRaise = nullptr;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Graphic> inputGuard;        // raycast target only while busy
    std::vector<engine::Ref<MenuItem>> menusStack;  // back() is the top
    std::vector<engine::Ref<MenuItem>> popupStack;  // back() is the top
    std::map<MenuType, engine::Ref<MenuItem>> menuList;
    engine::Ref<MenuItem> currentPopup;
    bool isMenuInTransition = false;
    bool isPopupInTransition = false;

    void InitializeAllMenus();
    MenuItem* GetMenuItem(MenuType type);
    // Empty (logged) when no row has the type.
    std::string GetMenuPath(MenuType type) const;

    void PushMenu(MenuType type, Callback callbackDone = {}, bool popOldMenu = false, bool forceDestroyPopMenu = false);
    void PopMenu(bool forceDestroyPopMenu = false, Callback callbackDone = {});
    void PushPopUp(MenuType popupType, Callback callback = {});
    void PushPopup(MenuItem* popup, Callback callback = {});
    void PopPopup(bool forceDestroy = false, Callback callback = {});
    // underFade: the screens are hidden (a fade covers them), so their animations run at once.
    void ResetAllUI(Callback doneCallback = {}, bool underFade = false);

    bool IsMenuInTransition() const { return isMenuInTransition || isPopupInTransition || resetting_ > 0; }
    // In transition, a shown item animating, or the fade screen not clear: screen
    // changes asked for by the player are refused.
    bool IsBusy();
    // Runs `callback` on the first frame nothing is in transition, so a step of a
    // chain (a fade, then a push) is never dropped by the guards.
    void WhenIdle(Callback callback);
    bool HasMenuOnScreen() const { return !menusStack.empty(); }
    MenuItem* GetCurrentMenu();
    MenuItem* GetTopPopup();
    // Whether a popup of that type is anywhere in the popup stack.
    bool HasPopup(MenuType type) const;
    engine::Transform* GetOverlayTransform() const;

    void Notify(const std::string& content);
    void ShowPopupNotification(const std::string& title, const std::string& description);
    void ShowPopupConfirmation(const std::string& title, const std::string& description, Callback okCallback,
                               Callback cancelCallback);
    void StartCheckingEpisode(int episode, Callback callbackDone, bool popOldMenu, bool forceDestroyPopMenu);

    // Button and channel handlers.
    void OnSettingButtonPressed();
    void OnShopButtonPressed();
    void OnMenuLevelButtonPressed();
    void OnHomeButtonPressed();
    void OnHeartButtonPressed();
    void OnGiftButtonPressed();
    void OnConflictData();
    void OnRate();
    void OnUpdate();
    void OnStorageException();
    void OnComingSoonEventTrigger();
    // The hint: a rewarded video, then a win. The win is let through only while the screen
    // that asked is still current (and `isStillCurrent`, when given, agrees): a success
    // arriving after the player has left must not win a level no longer on screen.
    void OnHintButtonPressed();
    void ShowHintVideo(std::function<bool()> isStillCurrent);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Routine WhenIdleRoutine(Callback callback);
    void RefreshInputGuard();
    // Whether the popup of that type is on the stack or on its way there.
    bool IsPopupShown(MenuType type);
    engine::Routine PushMenuRoutine(MenuType type, engine::Ref<MenuItem> menu, bool popOldMenu,
                                    bool forceDestroyPopMenu, Callback callbackDone);
    engine::Routine PopMenuRoutine(engine::Ref<MenuItem> menu, bool forceDestroyPopMenu, Callback callbackDone);
    engine::Routine PushPopupRoutine(engine::Ref<MenuItem> popup, Callback callbackDone);
    engine::Routine PopPopupRoutine(bool forceDestroyPopup, Callback callback);
    engine::Routine ResetRoutine(Callback doneCallback, bool underFade);

    void Attach(MenuItem* item, MenuPosition position);
    void DestroyItem(MenuItem* item);
    void PruneDead(std::vector<engine::Ref<MenuItem>>& stack);
    void BeginMenuTransition() { isMenuInTransition = ++menuDepth_ > 0, RefreshInputGuard(); }
    void EndMenuTransition() { isMenuInTransition = --menuDepth_ > 0, RefreshInputGuard(); }
    void BeginPopupTransition() { isPopupInTransition = ++popupDepth_ > 0, RefreshInputGuard(); }
    void EndPopupTransition() { isPopupInTransition = --popupDepth_ > 0, RefreshInputGuard(); }
    void Focus(MenuItem* item);
    void Defocus(MenuItem* item);

    int menuDepth_ = 0;
    int popupDepth_ = 0;
    int resetting_ = 0;
};

// Templates cannot name the scene's manager, so their buttons call this component on
// their own root; it forwards each handler to UIManager::Instance().
class UIManagerHandlers : public engine::Behaviour {};

}  // namespace Marrowick
