/*
 * Compares the build's own number with the one the back end reports. StartCheckingNewVersion
 * starts at most one check at a time, and Check stores its result in the public flags. A failed or
 * unreadable answer leaves isNewVersionChecked false, so a later call may try again.
 */
#include "boot/NewVersionChecker.h"

#include "core/GameInfo.h"
#include "core/Logger.h"
#include "core/Utils.h"
#include "services/QuillfenSDK.h"
#include "services/Requests.h"

namespace Marrowick {

using Quillfen::Utilities::Logger;
using SdkUtils = Quillfen::SDK::Utils;

void NewVersionChecker::StartCheckingNewVersion(const GameInfo& gameInfo) {
    if (isChecking_ || isNewVersionChecked) return;
    isChecking_ = true;
    StartRoutine(Check(gameInfo.BaseURL() + UPDATER_API, gameInfo.quillfenToken, gameInfo.buildNumber));
}

// The strings are taken by value because the routine outlives the call that started it and may not
// hold references into it.
engine::Routine NewVersionChecker::Check(std::string url, std::string token, std::string buildNumber) {
    Quillfen::SDK::VersionData body;
    body.bundleId = Quillfen::SDK::QuillfenSDK::Platform().ApplicationIdentifier();
    auto request = SdkUtils::GetRequest(url, "POST", token, SdkUtils::GetBodyRawFromSerializeClass(body),
                                        Quillfen::SDK::Endpoints::TIMEOUT);
    request->SendWebRequest();
    co_await request;
    switch (SdkUtils::Judge(*request)) {
        case Quillfen::SDK::ResponseKind::Failure: Logger::Error("Error: " + request->Error(), Logger::TAG); break;
        case Quillfen::SDK::ResponseKind::Other:
            Logger::Error("version check answered " + std::to_string(request->ResponseCode()), TAG);
            break;
        case Quillfen::SDK::ResponseKind::Success: {
            std::string message;
            try {
                message = Quillfen::SDK::FromJsonText<Quillfen::SDK::ResponseData>(request->Text()).message;
            } catch (const std::exception& e) {
                Logger::Error(std::string("version answer unreadable: ") + e.what(), TAG);
            }
            int local = 0, store = 0;
            // Both numbers must parse before the result counts. Build "12" against an answer of
            // "15" sets hasNewBuildVersion; an answer of "12" clears it, yet the check still
            // counts as done.
            if (!message.empty() && Quillfen::Utilities::Utils::TryParseInt(buildNumber, local) &&
                Quillfen::Utilities::Utils::TryParseInt(message, store)) {
                hasNewBuildVersion = local < store;
                isNewVersionChecked = true;
            }
            break;
        }
    }
    // Each outcome above leaves the switch and arrives here, otherwise no further check could
    // start.
    isChecking_ = false;
}

}  // namespace Marrowick
