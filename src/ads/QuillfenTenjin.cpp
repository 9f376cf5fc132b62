/*
 * Connects the application to the attribution service with the key built into it. Init makes the
 * first connection, and each resume after it makes another; a resume before Init does nothing.
 * Every attempt checks the key first, and a malformed one is logged and not used.
 */
#include "ads/QuillfenTenjin.h"

#include "core/Logger.h"
#include "sdk/services/attribution/Attribution.h"

#include "ads/AttributionKey.h"

namespace Marrowick {

using Quillfen::Utilities::Logger;

std::string QuillfenTenjin::BuildKey() { return MARROWICK_ATTRIBUTION_KEY; }

bool QuillfenTenjin::IsWellFormedKey(const std::string& key) {
    if (key.size() != 32) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

void QuillfenTenjin::Init() {
    // Set whatever Connect finds, so later resumes try again. Connects() counts just the attempts
    // that passed the key check.
    initialized_ = true;
    Connect();
}

void QuillfenTenjin::OnApplicationPause(bool paused) {
    if (!paused && initialized_) Connect();
}

void QuillfenTenjin::Connect() {
    // The key itself never goes into a log line.
    if (!IsWellFormedKey(tenjinAPIKey)) {
        Logger::Error(tenjinAPIKey.empty()
                          ? "this build has no attribution key: not connected"
                          : "the build's attribution key is not 32 upper-case letters and digits: not connected",
                      TAG);
        return;
    }
    Quillfen::SDK::Attribution::Get().GetInstance(tenjinAPIKey).Connect();
    ++connects_;
}

}  // namespace Marrowick
