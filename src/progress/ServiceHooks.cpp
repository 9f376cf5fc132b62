/*
 * Reaches services through one shared set of optional callbacks; each static call looks up its
 * hook there and falls back to a default, or does nothing, when it is empty.
 */
#include "progress/ServiceHooks.h"

namespace Marrowick {

ServiceHooks& ServiceHooks::Get() {
    static ServiceHooks hooks;
    return hooks;
}

std::string ServiceHooks::CurrentLanguageCode() { return Get().languageCode ? Get().languageCode() : "EN"; }
std::string ServiceHooks::Localize(const std::string& key) { return Get().localize ? Get().localize(key) : key; }
void ServiceHooks::ShowPopup(int menuType) {
    if (Get().showPopup) Get().showPopup(menuType);
}
int ServiceHooks::FacebookFriendCount() { return Get().facebookFriendCount ? Get().facebookFriendCount() : 0; }

}  // namespace Marrowick
