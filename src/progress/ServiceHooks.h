#pragma once
// Hooks to services that the progress and round code asks but does not own (language,
// localised texts, the popup stack, the social service). Their owners set them at boot;
// the defaults keep the game running without them.
#include <functional>
#include <string>

namespace Marrowick {

struct ServiceHooks {
    std::function<std::string()> languageCode;                // current language code
    std::function<std::string(const std::string&)> localize;  // text of a localisation key
    std::function<void(int menuType)> showPopup;              // opens a popup by MenuType
    std::function<int()> facebookFriendCount;                 // friends the social service knows

    static ServiceHooks& Get();

    static std::string CurrentLanguageCode();  // "EN" without a hook
    static std::string Localize(const std::string& key);  // the key itself without a hook
    static void ShowPopup(int menuType);
    static int FacebookFriendCount();  // 0 without a hook
};

}  // namespace Marrowick
