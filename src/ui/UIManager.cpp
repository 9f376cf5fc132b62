/*
 * Creates menus and popups from templates, keeps them in menuList and moves them between a parking
 * layer, a menu layer and an overlay. A public request checks the guards, raises a transition
 * count and starts a routine; the routine animates the item, changes its layer, lowers the count
 * and then runs the callback. Because the count rises before the routine starts and falls before
 * the callback, requests cannot overlap, yet a callback may ask for the next screen. ResetRoutine
 * drives the same routines directly, since the public calls are refused while resetting_ is set.
 * Update sends the back key to the top item when nothing is busy.
 */
#include "ui/UIManager.h"

#include "engine/anim/Animator.h"

#include <algorithm>

#include "ads/MopubMediation.h"
#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Template.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "core/GameSettings.h"
#include "services/TrackingManager.h"
#include "ui/Localization.h"
#include "ui/Popups.h"
#include "ui/Transition.h"
#include "engine/ui/Canvas.h"

namespace Marrowick {

using Quillfen::Utilities::Logger;
using engine::Ref;

namespace {
struct NamedType {
    MenuType type;
    const char* name;
};
// Searched in both directions by the two functions below. A MenuType without a row here is printed
// as its number and cannot be written by name in a template.
constexpr NamedType kNames[] = {
    {MenuType::MENU_DEFAULT, "MENU_DEFAULT"},     {MenuType::LOGO_SCREEN, "LOGO_SCREEN"},
    {MenuType::MENU_MAIN, "MENU_MAIN"},           {MenuType::MENU_LEVEL_SELECT, "MENU_LEVEL_SELECT"},
    {MenuType::MENU_INGAME, "MENU_INGAME"},       {MenuType::MENU_RESULT, "MENU_RESULT"},
    {MenuType::MENU_DRAW, "MENU_DRAW"},           {MenuType::MENU_CINEMATIC, "MENU_CINEMATIC"},
    {MenuType::MENU_LOADING, "MENU_LOADING"},     {MenuType::POPUP_NAME, "POPUP_NAME"},
    {MenuType::POPUP_PAUSE, "POPUP_PAUSE"},       {MenuType::POPUP_SETTINGS, "POPUP_SETTINGS"},
    {MenuType::POPUP_SHOP, "POPUP_SHOP"},         {MenuType::POPUP_SHARE, "POPUP_SHARE"},
    {MenuType::POPUP_HEARTS, "POPUP_HEARTS"},     {MenuType::POPUP_CONFLICT, "POPUP_CONFLICT"},
    {MenuType::POPUP_GIFT, "POPUP_GIFT"},         {MenuType::POPUP_CONNECT, "POPUP_CONNECT"},
    {MenuType::POPUP_ITEMS, "POPUP_ITEMS"},       {MenuType::POPUP_UNLOCKED, "POPUP_UNLOCKED"},
    {MenuType::POPUP_LANGUAGE, "POPUP_LANGUAGE"}, {MenuType::POPUP_REPLAY, "POPUP_REPLAY"},
    {MenuType::POPUP_UPDATE, "POPUP_UPDATE"},     {MenuType::POPUP_NOTIFICATION, "POPUP_NOTIFICATION"},
    {MenuType::POPUP_RATE, "POPUP_RATE"},         {MenuType::POPUP_CONFIRMATION, "POPUP_CONFIRMATION"},
    {MenuType::POPUP_EXIT, "POPUP_EXIT"},
};

// ResetRoutine uses this limit to decide which stack an item returns to, so a new popup type needs
// a value of 100 or more and a new menu type a value below it.
bool IsPopupType(MenuType t) { return static_cast<int>(t) >= 100; }

bool Contains(const std::vector<Ref<MenuItem>>& stack, const MenuItem* item) {
    return std::any_of(stack.begin(), stack.end(), [item](const Ref<MenuItem>& r) { return r.Get() == item; });
}
}  // namespace

std::string MenuTypeName(MenuType type) {
    for (const auto& n : kNames)
        if (n.type == type) return n.name;
    return std::to_string(static_cast<int>(type));
}

// On an unknown name, out keeps its old value.
bool MenuTypeFromName(const std::string& name, MenuType& out) {
    for (const auto& n : kNames)
        if (name == n.name) {
            out = n.type;
            return true;
        }
    return false;
}

// Returns false after reporting the reason through ctx. A type given as text must be in kNames,
// while an integer is cast as it stands, so a type without a name can still be used. The path is
// stored last, so a failed row never changes it.
bool ReadField(MenuDef& out, const nlohmann::json& j, engine::LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("a menu row is {\"type\": ..., \"resourcePath\": ...}");
        return false;
    }
    const auto t = j.find("type");
    const auto p = j.find("resourcePath");
    if (t == j.end() || p == j.end() || !p->is_string()) {
        ctx.Error("a menu row needs \"type\" and a \"resourcePath\" text");
        return false;
    }
    if (t->is_string()) {
        if (!MenuTypeFromName(t->get<std::string>(), out.type)) {
            ctx.Error("unknown menu type " + t->get<std::string>());
            return false;
        }
    } else if (auto v = engine::JsonToInt(*t)) {
        out.type = static_cast<MenuType>(*v);
    } else {
        ctx.Error("a menu type is a name or an integer");
        return false;
    }
    out.resourcePath = p->get<std::string>();
    return true;
}

UIManagerHooks& UIManagerHooks::Get() {
    static UIManagerHooks hooks;
    return hooks;
}

// ---- Creation and lookup ----

void UIManager::Awake() {
    SingletonPersistent<UIManager>::Awake();
    // A duplicate leaves here, before it clears stacks or switches off a layer.
    if (IsDuplicate()) return;
    menusStack.clear();
    popupStack.clear();
    // Slot 0 is the parking layer in which GetMenuItem creates items. Items are hidden by moving
    // them under this inactive layer, not by switching them off, so their own active flag stays
    // set and says nothing about being on screen.
    if (engine::Transform* bg = PositionsTransforms.empty() ? nullptr : PositionsTransforms[0].Get())
        if (bg->gameObject()->activeSelf()) bg->gameObject()->SetActive(false);
}

void UIManager::InitializeAllMenus() {
    for (const MenuDef& row : menus) {
        // These two are not built ahead; GetMenuItem creates them if they are asked for.
        if (row.type == MenuType::LOGO_SCREEN || row.type == MenuType::MENU_LOADING) continue;
        if (MenuItem* item = GetMenuItem(row.type)) {
            // Parked items wait for their first push; the ones on screen stay where they are.
            if (!Contains(menusStack, item) && !Contains(popupStack, item)) Attach(item, MenuPosition::BACKGROUND);
        }
    }
}

// The first row with the type wins, so a second row for the same type has no effect.
std::string UIManager::GetMenuPath(MenuType type) const {
    for (const MenuDef& row : menus)
        if (row.type == type) return row.resourcePath;
    Logger::Error("Should add infomation for menu Type " + MenuTypeName(type) + " in Menus elements from the inspector",
                  TAG);
    return {};
}

// Returns the cached item of this type or builds one from its template, parked and active. The
// result is null when no row has the type, the template cannot be created or it has no MenuItem,
// and then nothing is cached, so a later call tries again.
MenuItem* UIManager::GetMenuItem(MenuType type) {
    auto it = menuList.find(type);
    // An object waiting to be destroyed can still be reached through its reference. Treating it as
    // gone makes the code below build a new one instead of showing an item that is about to
    // vanish.
    if (it != menuList.end() && (!it->second || it->second->gameObject()->IsDestroyPending()))
        menuList.erase(it), it = menuList.end();
    MenuItem* item = it != menuList.end() ? it->second.Get() : nullptr;
    if (!item) {
        const std::string path = GetMenuPath(type);
        if (path.empty()) return nullptr;
        engine::Transform* parking = PositionsTransforms.empty() ? nullptr : PositionsTransforms[0].Get();
        engine::GameObject* go = engine::Template::InstantiateNamed(path, parking ? parking : transform());
        if (!go) {
            Logger::Error(std::string(TAG) + " cannot create the template " + path, TAG);
            return nullptr;
        }
        item = go->GetComponent<MenuItem>();
        if (!item) {
            Logger::Error(std::string(TAG) + " the template " + path + " has no MenuItem component", TAG);
            engine::Object::Destroy(go);
            return nullptr;
        }
        item->registeredType = type;
        menuList[type] = Ref<MenuItem>(item);
    }
    if (!item->gameObject()->activeSelf()) item->gameObject()->SetActive(true);
    return item;
}

MenuItem* UIManager::GetCurrentMenu() {
    PruneDead(menusStack);
    return menusStack.empty() ? nullptr : menusStack.back().Get();
}

MenuItem* UIManager::GetTopPopup() {
    PruneDead(popupStack);
    return popupStack.empty() ? nullptr : popupStack.back().Get();
}

// Being const, this cannot prune the stack, so it steps over dead references itself.
bool UIManager::HasPopup(MenuType type) const {
    for (const auto& popup : popupStack)
        if (popup && popup->GetMenuType() == type) return true;
    return false;
}

engine::Transform* UIManager::GetOverlayTransform() const {
    const size_t i = static_cast<size_t>(MenuPosition::OVERLAY);
    return i < PositionsTransforms.size() ? PositionsTransforms[i].Get() : nullptr;
}

// Moves the item to the end of the layer's children. When the layer is not set in
// PositionsTransforms, the manager's own transform takes its place, so the item always has a
// parent.
void UIManager::Attach(MenuItem* item, MenuPosition position) {
    const size_t i = static_cast<size_t>(position);
    engine::Transform* layer = i < PositionsTransforms.size() ? PositionsTransforms[i].Get() : nullptr;
    item->transform()->SetParent(layer ? layer : transform(), false);
    item->transform()->SetAsLastSibling();
}

// The cache entry goes first, so the next GetMenuItem for this type builds a new item. The entry
// is found by pointer, not by type, so another item of the same type would keep its entry.
void UIManager::DestroyItem(MenuItem* item) {
    for (auto it = menuList.begin(); it != menuList.end(); ++it)
        if (it->second.Get() == item) {
            menuList.erase(it);
            break;
        }
    engine::Object::Destroy(item->gameObject());
}

void UIManager::PruneDead(std::vector<Ref<MenuItem>>& stack) {
    // Items destroyed by other code leave the stacks quietly.
    std::erase_if(stack, [](const Ref<MenuItem>& r) { return !r; });
}

// Accepts null, so callers can pass the result of GetCurrentMenu or GetTopPopup directly, even
// with an empty stack. The item hears of the focus before the listeners of the event do.
void UIManager::Focus(MenuItem* item) {
    if (!item) return;
    item->OnMenuFocus();
    if (MenuFocusEvent) MenuFocusEvent->Raise(item->GetMenuType());
}

void UIManager::Defocus(MenuItem* item) {
    if (!item) return;
    item->OnMenuDefocus();
    if (MenuDefocusEvent) MenuDefocusEvent->Raise(item->GetMenuType());
}

// ---- Requests ----

void UIManager::PushMenu(MenuType type, Callback callbackDone, bool popOldMenu, bool forceDestroyPopMenu) {
    if (isMenuInTransition || resetting_ > 0) return;
    // The item is fetched before the transition begins, so a missing row or template ends the
    // request with no flag to release.
    MenuItem* menu = GetMenuItem(type);
    if (!menu) return;
    PruneDead(menusStack);
    // With popOldMenu the stack is emptied first, so a menu already on it may be asked for: it is
    // hidden and then shown again.
    if (!popOldMenu && Contains(menusStack, menu)) {
        Logger::Error(std::string("already on the menu stack: ") + MenuTypeName(type), TAG);
        return;
    }
    // The flag is taken here, so a second request in the same frame is dropped even
    // before the routine's first step.
    BeginMenuTransition();
    StartRoutine(PushMenuRoutine(type, Ref<MenuItem>(menu), popOldMenu, forceDestroyPopMenu, std::move(callbackDone)));
}

// The menu leaves the stack at once, before its hide animation, so GetCurrentMenu already returns
// the one below. Another call during the animation takes that next menu, and menuDepth_ counts
// both, so the flag falls only when the last routine ends.
void UIManager::PopMenu(bool forceDestroyPopMenu, Callback callbackDone) {
    if (resetting_ > 0) return;
    PruneDead(menusStack);
    if (menusStack.empty()) return;
    Ref<MenuItem> top = menusStack.back();
    menusStack.pop_back();
    BeginMenuTransition();
    StartRoutine(PopMenuRoutine(top, forceDestroyPopMenu, std::move(callbackDone)));
}

// The checks come before GetMenuItem so that a popup already shown is left alone. The first goes
// by type and also catches a top popup that is not the cached instance; the second finds the
// cached one anywhere in the stack. PushPopup handles a null from GetMenuItem.
void UIManager::PushPopUp(MenuType popupType, Callback callback) {
    if (isPopupInTransition || resetting_ > 0) return;
    MenuItem* top = GetTopPopup();
    if (top && top->GetMenuType() == popupType) return;
    auto cached = menuList.find(popupType);
    if (cached != menuList.end() && cached->second && Contains(popupStack, cached->second.Get())) return;
    PushPopup(GetMenuItem(popupType), std::move(callback));
}

void UIManager::PushPopup(MenuItem* popup, Callback callback) {
    if (!popup || isPopupInTransition || resetting_ > 0) return;
    PruneDead(popupStack);
    // A cached popup already on the stack (anywhere) would sit there twice.
    if (Contains(popupStack, popup)) return;
    BeginPopupTransition();
    StartRoutine(PushPopupRoutine(Ref<MenuItem>(popup), std::move(callback)));
}

// Unlike PopMenu, this leaves the popup on the stack for PopPopupRoutine to remove. With an empty
// stack nothing starts and the callback does not run.
void UIManager::PopPopup(bool forceDestroy, Callback callback) {
    if (isPopupInTransition || resetting_ > 0) return;
    PruneDead(popupStack);
    if (popupStack.empty()) return;
    BeginPopupTransition();
    StartRoutine(PopPopupRoutine(forceDestroy, std::move(callback)));
}

// The count rises here and not in the routine, so new requests are refused from this moment, while
// transitions already under way are allowed to finish.
void UIManager::ResetAllUI(Callback doneCallback, bool underFade) {
    if (resetting_ > 0) return;
    ++resetting_;
    RefreshInputGuard();
    StartRoutine(ResetRoutine(std::move(doneCallback), underFade));
}

// When idle, the callback runs inside this call; otherwise a routine tests the state each frame.
// Only the transition flags and a reset count here, not a fade or an item's own animation, which
// IsBusy adds.
void UIManager::WhenIdle(Callback callback) {
    if (!IsMenuInTransition()) {
        if (callback) callback();
        return;
    }
    StartRoutine(WhenIdleRoutine(std::move(callback)));
}

engine::Routine UIManager::WhenIdleRoutine(Callback callback) {
    while (IsMenuInTransition()) co_await engine::NextFrame{};
    // The state was tested just before this, so when another waiter's callback has already begun a
    // push, this one goes on waiting.
    if (callback) callback();
}

// Not const, because the two lookups below prune dead references from the stacks.
bool UIManager::IsBusy() {
    if (IsMenuInTransition()) return true;
    if (Transition* fade = Transition::Instance(); fade && !fade->IsScreenClear()) return true;
    MenuItem* menu = GetCurrentMenu();
    MenuItem* popup = GetTopPopup();
    return (menu && menu->IsInAnimation()) || (popup && popup->IsInAnimation());
}

void UIManager::RefreshInputGuard() {
    if (!inputGuard) return;
    // Recomputed at every change of the flags, so a tap in the same frame is refused.
    inputGuard->raycastTarget = IsBusy();
}

// A popup playing its hide animation also counts as shown: it is off the stack, but stays under
// the overlay until PopPopupRoutine parks it.
bool UIManager::IsPopupShown(MenuType type) {
    if (HasPopup(type)) return true;
    auto it = menuList.find(type);
    if (it == menuList.end() || !it->second) return false;
    // Being pushed: already on the overlay, not yet on the stack.
    MenuItem* item = it->second.Get();
    return item->gameObject()->activeSelf() && item->transform()->parent() == GetOverlayTransform();
}

// ---- Routines (each one's transition flag is taken by its caller and released here) ----

engine::Routine UIManager::PushMenuRoutine(MenuType type, Ref<MenuItem> menu, bool popOldMenu, bool forceDestroyPopMenu,
                                           Callback callbackDone) {
    // Old menus are hidden one after another, from the top. Each pop adds its own count, which
    // PopMenuRoutine takes back, while the count from PushMenu stays: with two old menus
    // menuDepth_ goes 1, 2, 1, 2, 1 and reaches 0 only at the end, so no request slips in between.
    while (popOldMenu) {
        PruneDead(menusStack);
        if (menusStack.empty()) break;
        Ref<MenuItem> top = menusStack.back();
        menusStack.pop_back();
        BeginMenuTransition();
        co_await PopMenuRoutine(top, forceDestroyPopMenu, {});
    }
    // Popping with destroy may have taken the requested menu itself.
    if (!menu || menu->gameObject()->IsDestroyPending()) menu = Ref<MenuItem>(GetMenuItem(type));
    if (!menu) {
        EndMenuTransition();
        co_return;
    }
    Attach(menu.Get(), MenuPosition::FOREGROUND);
    co_await engine::EndOfFrame{};
    // The reference is tested again after each wait, because other code may destroy the menu in
    // the meantime. The routine then still reaches EndMenuTransition; otherwise the flag would
    // stay set and block later pushes.
    if (menu) menu->SetPushMenuEvent(PushMenuEvent);
    while (menu && !menu->IsStart()) co_await engine::EndOfFrame{};
    if (menu) menu->PlayShowAnimation();
    while (menu && menu->IsInAnimation()) co_await engine::NextFrame{};
    if (menu) {
        // The menu joins the stack only after its show animation, so until then GetCurrentMenu
        // does not return it.
        menusStack.push_back(menu);
        Focus(menu.Get());
    }
    // The flag is released before the callback, so the callback can push another menu without
    // being refused.
    EndMenuTransition();
    if (menu && callbackDone) callbackDone();
}

// The caller must have taken the menu off the stack and called BeginMenuTransition. A menu that
// has died skips the animation, but the count is still lowered and the callback still runs.
engine::Routine UIManager::PopMenuRoutine(Ref<MenuItem> menu, bool forceDestroyPopMenu, Callback callbackDone) {
    if (menu) {
        Defocus(menu.Get());
        menu->SetPopMenuEvent(PopMenuEvent);
        menu->PlayHideAnimation();
    }
    while (menu && menu->IsInAnimation()) co_await engine::NextFrame{};
    if (menu) {
        // A destroyed menu also leaves the cache and is built anew next time; a parked one keeps
        // its state and is reused.
        if (forceDestroyPopMenu) DestroyItem(menu.Get());
        else Attach(menu.Get(), MenuPosition::BACKGROUND);
    }
    EndMenuTransition();
    if (callbackDone) callbackDone();
}

engine::Routine UIManager::PushPopupRoutine(Ref<MenuItem> popup, Callback callbackDone) {
    while (menuDepth_ > 0) co_await engine::NextFrame{};
    // Focus belongs to a single item, the top popup or, without popups, the top menu. The wait
    // above lets a running menu change finish first, so the menu found here is the one that ended
    // on top.
    if (MenuItem* top = GetTopPopup()) Defocus(top);
    else Defocus(GetCurrentMenu());
    if (!popup) {
        EndPopupTransition();
        co_return;
    }
    Attach(popup.Get(), MenuPosition::OVERLAY);
    co_await engine::EndOfFrame{};
    if (popup) popup->SetPushMenuEvent(PushMenuEvent);
    while (popup && !popup->IsStart()) co_await engine::EndOfFrame{};
    if (popup) popup->PlayShowAnimation();
    while (popup && popup->IsInAnimation()) co_await engine::NextFrame{};
    if (popup) popupStack.push_back(popup);
    EndPopupTransition();
    if (popup && callbackDone) callbackDone();
}

engine::Routine UIManager::PopPopupRoutine(bool forceDestroyPopup, Callback callback) {
    PruneDead(popupStack);
    if (!popupStack.empty()) {
        // Once off the stack, the popup is held only by currentPopup and the cache, so this member
        // carries it through the hide animation.
        currentPopup = popupStack.back();
        popupStack.pop_back();
    }
    if (currentPopup) {
        currentPopup->SetPopMenuEvent(PopMenuEvent);
        currentPopup->PlayHideAnimation();
    }
    while (currentPopup && currentPopup->IsInAnimation()) co_await engine::NextFrame{};
    if (currentPopup) {
        if (forceDestroyPopup) DestroyItem(currentPopup.Get());
        else Attach(currentPopup.Get(), MenuPosition::BACKGROUND);
    }
    currentPopup = {};
    // With the popup gone, focus returns to the popup beneath it, or to the current menu if it was
    // the last.
    if (MenuItem* top = GetTopPopup()) Focus(top);
    else Focus(GetCurrentMenu());
    EndPopupTransition();
    if (callback) callback();
}

namespace {
// A rebuild under a fade plays its show and hide animations at this speed, so the screen
// is dark for a moment, not for every animation in turn.
constexpr float kResetAnimationSpeed = 25;

// Null is accepted because the item may have been destroyed while its routine ran.
void SetAnimationSpeed(MenuItem* item, float speed) {
    if (item && item->animator) item->animator->speed = speed;
}
}  // namespace

// Takes down both stacks, noting the types, and rebuilds them from the notes. Popups are recorded
// first and each stack from its top: menus A, B (B on top) with popup P give P, B, A. Reading from
// the back shows A, B and then P, which restores the old order.
engine::Routine UIManager::ResetRoutine(Callback doneCallback, bool underFade) {
    // Wait for transitions that were running when the reset was asked for.
    while (menuDepth_ > 0 || popupDepth_ > 0) co_await engine::NextFrame{};
    const float fast = underFade ? kResetAnimationSpeed : 1;
    std::vector<MenuType> record;
    while (MenuItem* top = GetTopPopup()) {
        record.push_back(top->GetMenuType());
        // The raw pointer must not be used after the wait below; this reference turns null if the
        // popup is destroyed meanwhile.
        Ref<MenuItem> popup(top);
        SetAnimationSpeed(top, fast);
        BeginPopupTransition();
        // Popping without destroying parks the item, so the rebuild gets the same instance from
        // the cache.
        co_await PopPopupRoutine(false, {});
        SetAnimationSpeed(popup.Get(), 1);
    }
    while (MenuItem* top = GetCurrentMenu()) {
        record.push_back(top->GetMenuType());
        Ref<MenuItem> menu = menusStack.back();
        menusStack.pop_back();
        SetAnimationSpeed(menu.Get(), fast);
        BeginMenuTransition();
        co_await PopMenuRoutine(menu, false, {});
        SetAnimationSpeed(menu.Get(), 1);
    }
    while (!record.empty()) {
        const MenuType type = record.back();
        if (MenuItem* item = GetMenuItem(type)) {
            Ref<MenuItem> held(item);
            SetAnimationSpeed(item, fast);
            if (IsPopupType(type)) {
                // The routine lowers the count once but does not raise it, so each direct call
                // needs its own Begin.
                BeginPopupTransition();
                co_await PushPopupRoutine(Ref<MenuItem>(item), {});
            } else {
                BeginMenuTransition();
                co_await PushMenuRoutine(type, Ref<MenuItem>(item), false, false, {});
            }
            SetAnimationSpeed(held.Get(), 1);
        }
        record.pop_back();
    }
    // Lowered before doneCallback, so that the callback can make requests again.
    --resetting_;
    RefreshInputGuard();
    if (doneCallback) doneCallback();
}

// ---- Per frame: the back key ----

void UIManager::Update() {
    // Fades and item animations start and end without passing through the transition counters, so
    // the guard is also brought up to date here and in LateUpdate.
    RefreshInputGuard();
    // Nothing on screen answers the back key while a screen changes or a fade is up.
    if (!engine::Input::BackPressed() || IsBusy()) return;
    // A full-screen video is on screen: the back key belongs to it.
    if (MopubMediation* ads = MopubMediation::Instance(); ads && ads->isRewardedVideoShowing) return;
    // The menu gets the key only when there is no popup above it.
    if (MenuItem* top = GetTopPopup()) top->OnBackPressed();
    else if (MenuItem* menu = GetCurrentMenu()) menu->OnBackPressed();
}

void UIManager::LateUpdate() { RefreshInputGuard(); }

// ---- Messages ----

void UIManager::Notify(const std::string& content) {
    // Without a notification object, the message is only logged.
    engine::GameObject* go = notification.Get();
    if (!go) {
        Logger::Important("Notify: " + content, TAG);
        return;
    }
    if (!go->activeSelf()) go->SetActive(true);
    // The notification widget is found by its method, whatever its class.
    auto& reg = engine::ComponentRegistry::Instance();
    for (const auto& c : go->components()) {
        const engine::TypeDesc* type = reg.TypeOf(c.get());
        const engine::MethodDesc* m = type ? type->FindMethod("ShowNotification") : nullptr;
        // A ShowNotification that takes another kind of argument is passed over and the search
        // goes on. The std::any built below holds a std::string, the kind asked for here.
        if (m && m->kind == engine::ArgKind::String) {
            std::any arg = content;
            m->call(*c, &arg);
            return;
        }
    }
    Logger::Error("the notification object has no ShowNotification", TAG);
}

void UIManager::ShowPopupNotification(const std::string& title, const std::string& description) {
    // A shown message keeps its texts: the new one is refused.
    if (IsPopupShown(MenuType::POPUP_NOTIFICATION)) {
        Logger::Error("a notification is already shown; refused: " + title, TAG);
        return;
    }
    // The cast gives null both when the popup could not be created and when its template carries
    // another class; either way nothing is shown.
    auto* popup = dynamic_cast<PopupNotification*>(GetMenuItem(MenuType::POPUP_NOTIFICATION));
    if (!popup) return;
    popup->SetInfo(title, description);
    PushPopup(popup);
}

void UIManager::ShowPopupConfirmation(const std::string& title, const std::string& description, Callback okCallback,
                                      Callback cancelCallback) {
    // The shown confirmation keeps its actions: the new request is refused.
    if (IsPopupShown(MenuType::POPUP_CONFIRMATION)) {
        Logger::Error("a confirmation is already shown; refused: " + title, TAG);
        return;
    }
    auto* popup = dynamic_cast<PopupConfirmation*>(GetMenuItem(MenuType::POPUP_CONFIRMATION));
    if (!popup) return;
    // The texts and actions are set before the push, so they are in place when the show animation
    // starts.
    popup->SetInfo(title, description, std::move(okCallback), std::move(cancelCallback));
    PushPopup(popup);
}

void UIManager::StartCheckingEpisode(int episode, Callback callbackDone, bool popOldMenu, bool forceDestroyPopMenu) {
    auto& hooks = UIManagerHooks::Get();
    // An unset hook counts as ready, so callbackDone runs at once and no loading menu appears.
    if (!hooks.isEpisodeReady || hooks.isEpisodeReady(episode)) {
        if (callbackDone) callbackDone();
        return;
    }
    PushMenu(
        MenuType::MENU_LOADING,
        [this, episode, callbackDone] {
            if (auto& clear = UIManagerHooks::Get().clearTemplateCache) clear();
            // The push callback runs after the loading menu has joined the stack, so it is the
            // current menu here. Any menu class that implements IEpisodeLoader will do, and
            // callbackDone passes to it.
            if (auto* loader = dynamic_cast<IEpisodeLoader*>(GetCurrentMenu()))
                loader->StartLoadingProcess(episode, callbackDone);
            else Logger::Error("the menu on top is not the loading menu", TAG);
        },
        popOldMenu, forceDestroyPopMenu);
}

// ---- Button handlers ----

void UIManager::OnSettingButtonPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    PushPopUp(MenuType::POPUP_SETTINGS);
}
void UIManager::OnShopButtonPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    PushPopUp(MenuType::POPUP_ITEMS);
}
void UIManager::OnMenuLevelButtonPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    // Every open menu is popped but parked, not destroyed, so it can be shown again without
    // building it from its template.
    PushMenu(MenuType::MENU_LEVEL_SELECT, {}, true, false);
}
void UIManager::OnHomeButtonPressed() {
    PlayUISound(SoundIDs::SFX_BACK);
    PushMenu(MenuType::MENU_MAIN, {}, true, false);
}
void UIManager::OnHeartButtonPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    PushPopUp(MenuType::POPUP_HEARTS);
}
void UIManager::OnGiftButtonPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    auto& token = UIManagerHooks::Get().hasFacebookToken;
    // A missing token hook counts as not connected and leads to the connect popup.
    PushPopUp(token && token() ? MenuType::POPUP_GIFT : MenuType::POPUP_CONNECT);
}
void UIManager::OnConflictData() { PushPopUp(MenuType::POPUP_CONFLICT); }
void UIManager::OnRate() { PushPopUp(MenuType::POPUP_RATE); }
void UIManager::OnUpdate() {
    TrackingManager::SendEvent("press_update_showup");
    PushPopUp(MenuType::POPUP_UPDATE);
}
void UIManager::OnStorageException() {
    ShowPopupNotification(Localization::GetTextWithID("UI_STORAGE_TITLE"),
                          Localization::GetTextWithID("UI_STORAGE_DESCRIPTION"));
}
void UIManager::OnComingSoonEventTrigger() { Logger::Important("Coming Soon", TAG); }
void UIManager::OnHintButtonPressed() { ShowHintVideo(nullptr); }

void UIManager::ShowHintVideo(std::function<bool()> isStillCurrent) {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    // With cheats enabled the win is raised at once, without a video.
    if (GameSettings::EnableCheat()) {
        if (ResultRaise) ResultRaise->Raise(true);
        return;
    }
    MopubMediation* ads = MopubMediation::Instance();
    if (!ads) {
        Logger::Important("no rewarded video service", TAG);
        return;
    }
    // The video's callback may run after the manager or the menu is gone, so both are held as
    // references that can be tested and not as raw pointers.
    Ref<UIManager> self(this);
    Ref<MenuItem> asking(GetCurrentMenu());
    ads->ShowRewardedVideo(
        [self, asking, isStillCurrent](bool success) {
            if (!success || !self) return;
            // If the player asks on one menu and has moved to another when the video ends, the
            // current menu differs from asking and no win is raised. The same holds if no menu was
            // open at the time of asking. An empty isStillCurrent, as passed by
            // OnHintButtonPressed, adds no condition.
            if (!asking || self->GetCurrentMenu() != asking.Get() || (isStillCurrent && !isStillCurrent())) {
                Logger::Important("the hint video ended after its screen was left: no win", TAG);
                return;
            }
            TrackingManager::SendEvent("skip_rewarded");
            if (self->ResultRaise) self->ResultRaise->Raise(true);
        },
        {});
}

}  // namespace Marrowick
