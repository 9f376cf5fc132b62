#pragma once
// The small dialogs, one file each under ui/popups/: settings (with the hidden debug-code
// entry), languages, notification, confirmation, exit, rate, name, pause, share, update,
// connect; the share writer and the store links beside them.
// The colour items popup and its grid are in ColorItemsGroup.h.
#include "ui/popups/AppLinks.h"
#include "ui/popups/MorseEntry.h"
#include "ui/popups/PopupConfirmation.h"
#include "ui/popups/PopupConnect.h"
#include "ui/popups/PopupExit.h"
#include "ui/popups/PopupLanguages.h"
#include "ui/popups/PopupName.h"
#include "ui/popups/PopupNotification.h"
#include "ui/popups/PopupPause.h"
#include "ui/popups/PopupRate.h"
#include "ui/popups/PopupSettings.h"
#include "ui/popups/PopupShare.h"
#include "ui/popups/PopupUpdate.h"
#include "ui/popups/ShareMgr.h"
