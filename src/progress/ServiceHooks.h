#pragma once
// Hooks to services that the progress code asks but does not own (the popup stack, the
// social service). Their owners set them at boot;
// the defaults keep the game running without them.
#include <functional>
#include <string>

namespace Marrowick {

struct ServiceHooks {
    std::function<void(int menuType)> showPopup;  // opens a popup by MenuType
    std::function<int()> facebookFriendCount;     // friends the social service knows

    static ServiceHooks& Get();

    static void ShowPopup(int menuType);
    static int FacebookFriendCount();  // 0 without a hook
};

}  // namespace Marrowick
