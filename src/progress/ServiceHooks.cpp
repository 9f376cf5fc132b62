/*
 * Passes popup and friend-count requests to the hooks of one shared instance; an unset hook is
 * skipped.
 */
#include "progress/ServiceHooks.h"

namespace Marrowick {

ServiceHooks& ServiceHooks::Get() {
    static ServiceHooks hooks;
    return hooks;
}

void ServiceHooks::ShowPopup(int menuType) {
    if (Get().showPopup) Get().showPopup(menuType);
}
int ServiceHooks::FacebookFriendCount() { return Get().facebookFriendCount ? Get().facebookFriendCount() : 0; }

}  // namespace Marrowick
