/*
 * Collects the facts that identify the device and obtains its QFUID from the server. Init reads
 * the platform values and the stored id, then waits for the advertising id before it reports
 * ready; RequestingQFUID sends these values and stores the id it gets back, so it needs Init to
 * have run. Stored and received ids both pass CheckedQFUID. Reset raises generation, which the
 * asynchronous parts compare with the number they started with, so late answers are dropped.
 */
#include "services/DeviceInfo.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "core/GameInfo.h"
#include "core/Logger.h"
#include "core/OfflineData.h"
#include "services/QuillfenSDK.h"
#include "services/Requests.h"

namespace Quillfen::SDK {

using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;

namespace {
std::string Upper(std::string s) {
    // The cast to unsigned char is required, because toupper is undefined for negative values,
    // which a plain char above 0x7f may have.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
// A body in a log line: bounded, on one line.
std::string Shown(const std::string& body) {
    // Cutting before the loop bounds the work as well: a body of 5000 bytes gives 200 characters
    // and "...".
    std::string s = body.substr(0, 200);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return body.size() > 200 ? s + "..." : s;
}
}  // namespace

std::string DeviceInfo::ReadCountry(const char* tag) {
    try {
        return Upper(QuillfenSDK::GetCountryCode());
    } catch (const std::exception& e) {
        // A desktop without a country in its locale is ordinary: the country stays "".
        Logger::Important(e.what(), tag);
        return {};
    }
}

const std::string& DeviceInfo::Country() {
    // An empty country is looked up again on each call, so a failed first read is not final.
    if (country.empty()) country = ReadCountry("[DeviceInfo-country]");
    return country;
}

void DeviceInfo::Init(std::function<void()> callback) {
    if (isInitialized) return;
    // Set before any work, so a repeated call returns at once and its callback is not called.
    isInitialized = true;
    Logger::SetIdentityProvider([] { return DeviceInfo::Instance().QFUID(); });
    DevicePlatform& os = QuillfenSDK::Platform();
    deviceModel = os.DeviceModel();
    developerDeviceID = os.DeviceUniqueIdentifier();
    Logger::Important("deviceModel: " + deviceModel, TAG);
    country = ReadCountry(TAG);
    Logger::Important("country: " + country, TAG);
    advertisingID = "UNKNOW";
    // Tracking counts as limited until the platform says otherwise.
    limitedAdTrackingInteger = 1;
    qfUID = OfflineData::GetString(QFUID_KEY, "");
    if (!qfUID.empty()) {
        // A damaged stored id is not used (it would cut the log lines); a new one is asked for.
        std::string why;
        qfUID = CheckedQFUID(qfUID, &why);
        if (qfUID.empty()) Logger::Error("the stored QFUID is malformed (" + why + "): a new one is asked for", TAG);
    }
    osVersion = os.OperatingSystem();
    platform = "Android";
    Logger::Important("osVersion: " + osVersion, TAG);

    const int gen = generation;
    // Lets the callback run at most once per Init: isReady stops a second call, and a changed
    // generation stops an answer that arrives after Reset.
    auto done = [this, callback, gen] {
        if (gen != generation || isReady) return;
        isReady = true;
        if (callback) callback();
    };
    const bool asked = os.RequestAdvertisingIdentifier(
        [this, done, gen](const std::string& id, bool trackingEnabled, const std::string& error) {
            if (gen != generation) return;
            limitedAdTrackingInteger = trackingEnabled ? 0 : 1;
            // With ad tracking limited the id is never kept.
            advertisingID = trackingEnabled ? id : "";
            if (!error.empty()) Logger::Error("[DeviceInfo]advertisingID error: " + error, TAG);
            Logger::Important("limitedAdTracking: " + std::to_string(limitedAdTrackingInteger), TAG);
            done();
        });
    // When the platform cannot be asked, no answer will come, so readiness is reported here.
    if (!asked) {
        limitedAdTrackingInteger = 1;
        advertisingID = "UNKNOWN";
        Logger::Important("advertisingID: UNKNOWN", TAG);
        done();
    }
}

// Accepts 32 hex digits, or 36 characters with dashes at 8, 13, 18 and 23, and returns the id
// without surrounding blanks. Anything else gives an empty string, and only then is why written.
std::string DeviceInfo::CheckedQFUID(const std::string& id, std::string* why) {
    auto space = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t b = 0, e = id.size();
    while (b < e && space(static_cast<unsigned char>(id[b]))) ++b;
    while (e > b && space(static_cast<unsigned char>(id[e - 1]))) --e;
    const std::string t = id.substr(b, e - b);
    auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    bool ok = false;
    if (t.size() == 32) {
        ok = std::all_of(t.begin(), t.end(), hex);
    } else if (t.size() == 36) {
        ok = true;
        for (size_t i = 0; i < t.size(); ++i)
            ok = ok && ((i == 8 || i == 13 || i == 18 || i == 23) ? t[i] == '-' : hex(t[i]));
    }
    if (ok) return t;
    // Names the first character that is neither a hex digit nor a dash, by its code so that a
    // control character cannot break the log line: 'g' at position 4 gives "character 103 at 4".
    // If there is none, the length is given, as in "31 characters".
    if (why) {
        size_t bad = 0;
        while (bad < t.size() && (hex(t[bad]) || t[bad] == '-')) ++bad;
        *why = t.empty() ? "empty"
               : bad < t.size()
                   ? "character " + std::to_string(static_cast<unsigned char>(t[bad])) + " at " + std::to_string(bad)
                   : std::to_string(t.size()) + " characters";
    }
    return {};
}

std::string DeviceInfo::ParseQFUID(const std::string& body) {
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) return {};
    // The key matches in any case, such as "qfUid" or "QFUID", and an entry whose value is not a
    // string is passed over.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (Lower(it.key()) == "qfuid" && it->is_string()) return it->get<std::string>();
    return {};
}

engine::Routine DeviceInfo::RequestingQFUID(const Marrowick::GameInfo& gameInfo,
                                            std::function<void(std::string)> callback, bool force) {
    // A second request returns without calling its callback unless force is set.
    if (isRequestingQFUID && !force) co_return;
    isRequestingQFUID = true;
    const int gen = generation;
    const std::string url = gameInfo.BaseURL() + gameInfo.playerAuthAPI;
    // With limited tracking an empty id is sent, which also replaces the placeholder texts set by
    // Init.
    if (limitedAdTrackingInteger != 0) advertisingID = "";
    AuthenInfo info;
    info.advertisingId = advertisingID;
    info.developerDeviceId = developerDeviceID;
    info.bundleId = QuillfenSDK::Platform().ApplicationIdentifier();
    info.platform = platform;
    info.country = country;
    info.device = deviceModel;
    info.osVersion = osVersion;
    info.qfUid = qfUID;
    auto request = Utils::GetRequest(url, "POST", gameInfo.quillfenToken, Utils::GetBodyRawFromSerializeClass(info),
                                     Endpoints::TIMEOUT);
    request->SendWebRequest();
    co_await request;
    // After a Reset the answer belongs to the old state, so neither the id, the flag nor the
    // callback is touched.
    if (gen != generation) co_return;
    const std::string code = std::to_string(request->ResponseCode());
    switch (Utils::Judge(*request)) {
        case ResponseKind::Failure:
            Logger::Error(code + " - Authen Error with message: " + request->Error(), TAG);
            break;
        case ResponseKind::Success: {
            const std::string body = request->Text();
            Logger::Error(code + "Authen response - Message: " + Shown(body), TAG);
            const std::string parsed = ParseQFUID(body);
            std::string why;
            const std::string id = parsed.empty() ? std::string() : CheckedQFUID(parsed, &why);
            // Only a well-formed id replaces the current one, so a bad answer cannot destroy an id
            // that works.
            if (!id.empty()) {
                qfUID = id;
                OfflineData::SetString(QFUID_KEY, id);
            } else if (!parsed.empty()) {
                Logger::Error("the answer's QFUID is malformed (" + why + "); the stored one is kept", TAG);
            } else {
                Logger::Error("the answer holds no QFUID; the stored one is kept", TAG);
            }
            break;
        }
        case ResponseKind::Other: Logger::Error(code + " - Authen answer ignored", TAG); break;
    }
    // The callback runs after failures too and gets the current id, which may be empty.
    if (callback) callback(qfUID);
    isRequestingQFUID = false;
}

void DeviceInfo::Reset() {
    // The id stored under QFUID_KEY stays, so the next Init reads it again.
    ++generation;
    platform.clear(), advertisingID.clear(), developerDeviceID.clear(), country.clear(), deviceModel.clear();
    osVersion.clear(), qfUID.clear();
    limitedAdTrackingInteger = 1;
    isInitialized = isReady = isRequestingQFUID = false;
}

}  // namespace Quillfen::SDK
