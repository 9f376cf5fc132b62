#pragma once
// The back end's request and response records. Keys are written in the order each record's
// Fields lists them (the back end relies on it); reading leaves a missing key at its default
// and ignores unknown keys. A key of the wrong JSON type is an error (RecordError).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quillfen::SDK {

// One type for both malformed text and wrong values, so a caller of FromJsonText can catch a
// single exception for either.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
inline void Put(nlohmann::ordered_json& j, const char* key, const std::string& v) { j[key] = v; }
inline void Put(nlohmann::ordered_json& j, const char* key, int v) { j[key] = v; }
inline void Put(nlohmann::ordered_json& j, const char* key, int64_t v) { j[key] = v; }
inline void Put(nlohmann::ordered_json& j, const char* key, bool v) { j[key] = v; }
inline void Put(nlohmann::ordered_json& j, const char* key, double v) { j[key] = v; }

void Take(const nlohmann::json& v, const char* key, std::string& out);
void Take(const nlohmann::json& v, const char* key, int& out);
void Take(const nlohmann::json& v, const char* key, int64_t& out);
void Take(const nlohmann::json& v, const char* key, bool& out);
void Take(const nlohmann::json& v, const char* key, double& out);
}  // namespace detail

// Record -> JSON object with keys in field order.
template <class R>
nlohmann::ordered_json ToJson(R record) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    record.Fields([&](const char* key, auto& value) { detail::Put(j, key, value); });
    return j;
}
// Compact UTF-8 JSON text.
template <class R>
std::string ToJsonText(const R& record) {
    return ToJson(record).dump();
}

// Throws RecordError when `j` is not an object or a key holds the wrong type.
template <class R>
R FromJson(const nlohmann::json& j) {
    if (!j.is_object()) throw RecordError("expected a JSON object");
    R record;
    record.Fields([&](const char* key, auto& value) {
        auto it = j.find(key);
        if (it != j.end() && !it->is_null()) detail::Take(*it, key, value);
    });
    return record;
}
// Parses text first; throws RecordError for text that is not JSON.
template <class R>
R FromJsonText(std::string_view text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) throw RecordError("not JSON");
    return FromJson<R>(j);
}

// QFUID request.
struct AuthenInfo {
    std::string advertisingId, developerDeviceId, bundleId, platform, country, device, osVersion, qfUid, facebookId;
    template <class F>
    void Fields(F&& f) {
        f("advertisingId", advertisingId);
        f("developerDeviceId", developerDeviceId);
        f("bundleId", bundleId);
        f("platform", platform);
        f("country", country);
        f("device", device);
        f("osVersion", osVersion);
        f("qfUid", qfUid);
        f("facebookId", facebookId);
    }
};

struct RemoteConfigRequestInfo {
    std::string bundleId, qfUid, platform;
    int buildNumber = 0;
    template <class F>
    void Fields(F&& f) {
        f("bundleId", bundleId);
        f("qfUid", qfUid);
        f("platform", platform);
        f("buildNumber", buildNumber);
    }
};

// Response envelope of the configuration request and the version check.
struct ResponseData {
    std::string message;
    template <class F>
    void Fields(F&& f) {
        f("message", message);
    }
};

// Version check body.
struct VersionData {
    std::string bundleId, platform = "android";
    template <class F>
    void Fields(F&& f) {
        f("bundleId", bundleId);
        f("platform", platform);
    }
};

struct FetchInfo {
    std::string qfUid, facebookId, bundleId;
    template <class F>
    void Fields(F&& f) {
        f("qfUid", qfUid);
        f("facebookId", facebookId);
        f("bundleId", bundleId);
    }
};

struct SyncInfo {
    std::string qfUid, facebookId, bundleId, data;
    template <class F>
    void Fields(F&& f) {
        f("qfUid", qfUid);
        f("facebookId", facebookId);
        f("bundleId", bundleId);
        f("data", data);
    }
};

struct FetchResponse {
    std::string data;
    template <class F>
    void Fields(F&& f) {
        f("data", data);
    }
};

struct MessageFormRequest {
    std::string bundleId, facebookId, messageType;
    template <class F>
    void Fields(F&& f) {
        f("bundleId", bundleId);
        f("facebookId", facebookId);
        f("messageType", messageType);
    }
};

struct SendMessageFormRequest {
    std::string bundleId, fromFacebookId, toFacebookId, message, messageType, text;
    template <class F>
    void Fields(F&& f) {
        f("bundleId", bundleId);
        f("fromFacebookId", fromFacebookId);
        f("toFacebookId", toFacebookId);
        f("message", message);
        f("messageType", messageType);
        f("text", text);
    }
};

struct MarkMessageFormRequest {
    std::string bundleId, messageId;
    template <class F>
    void Fields(F&& f) {
        f("bundleId", bundleId);
        f("messageId", messageId);
    }
};

// One element of the inbox answer.
struct MessageInfo {
    std::string messageId, fromFacebookId, message, messageType, messageState;
    int64_t expiredAt = 0;
    template <class F>
    void Fields(F&& f) {
        f("messageId", messageId);
        f("fromFacebookId", fromFacebookId);
        f("message", message);
        f("messageType", messageType);
        f("messageState", messageState);
        f("expiredAt", expiredAt);
    }
};

struct CrossPromoRequest {
    std::string qfUid, platform, bundleId;
    template <class F>
    void Fields(F&& f) {
        f("qfUid", qfUid);
        f("platform", platform);
        f("bundleId", bundleId);
    }
};

struct CrossPromoResponse {
    std::string imageLink, clickedLink, name, impressionLink, campaignId, bundleId, appId, resolution;
    template <class F>
    void Fields(F&& f) {
        f("imageLink", imageLink);
        f("clickedLink", clickedLink);
        f("name", name);
        f("impressionLink", impressionLink);
        f("campaignId", campaignId);
        f("bundleId", bundleId);
        f("appId", appId);
        f("resolution", resolution);
    }
};

// One ad impression with its revenue.
struct TrackingImpressionEvent {
    std::string adUnitId, adUnitName, adUnit, currency;
    double revenue = 0;
    std::string adNetwork, placement;
    int adgroupPriority = -1;
    std::string country, precision;
    int impressions = 1;
    std::string date;
    double timestamp = 0;
    std::string advertisingId, advertisingIdType, userId, mediation = "mopub", platform = "android", bundleId;
    template <class F>
    void Fields(F&& f) {
        f("adUnitId", adUnitId);
        f("adUnitName", adUnitName);
        f("adUnit", adUnit);
        f("currency", currency);
        f("revenue", revenue);
        f("adNetwork", adNetwork);
        f("placement", placement);
        f("adgroupPriority", adgroupPriority);
        f("country", country);
        f("precision", precision);
        f("impressions", impressions);
        f("date", date);
        f("timestamp", timestamp);
        f("advertisingId", advertisingId);
        f("advertisingIdType", advertisingIdType);
        f("userId", userId);
        f("mediation", mediation);
        f("platform", platform);
        f("bundleId", bundleId);
    }
};

struct PushRegisterParams {
    std::string token, platform = "FCM", qfUid, bundleId, country;
    template <class F>
    void Fields(F&& f) {
        f("token", token);
        f("platform", platform);
        f("qfUid", qfUid);
        f("bundleId", bundleId);
        f("country", country);
    }
};

}  // namespace Quillfen::SDK
