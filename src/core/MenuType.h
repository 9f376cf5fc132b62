#pragma once
// Identifier of every menu (below 100) and popup (from 100).
#include <cstdint>

namespace Marrowick {

enum class MenuType : int32_t {
    MENU_DEFAULT = -1,
    LOGO_SCREEN = 0,
    MENU_MAIN = 1,
    MENU_LEVEL_SELECT = 2,
    MENU_INGAME = 3,
    MENU_RESULT = 4,
    MENU_DRAW = 5,
    MENU_CINEMATIC = 6,
    MENU_LOADING = 7,
    POPUP_NAME = 100,
    POPUP_PAUSE = 101,
    POPUP_SETTINGS = 102,
    POPUP_SHOP = 103,
    POPUP_SHARE = 104,
    POPUP_HEARTS = 105,
    POPUP_CONFLICT = 106,
    POPUP_GIFT = 107,
    POPUP_CONNECT = 108,
    POPUP_ITEMS = 109,
    POPUP_UNLOCKED = 110,
    POPUP_LANGUAGE = 111,
    POPUP_REPLAY = 113,
    POPUP_UPDATE = 114,
    POPUP_NOTIFICATION = 115,
    POPUP_RATE = 116,
    POPUP_CONFIRMATION = 117,
    POPUP_EXIT = 118,
};

}  // namespace Marrowick
