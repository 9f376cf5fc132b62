#pragma once
// Building and judging back-end requests. Every call of the online services is built here:
// address, method, the access header "Quillfen-Token", a JSON body and a time-out.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/WebRequest.h"
#include "services/Records.h"

namespace Quillfen::SDK {

// Paths and time-outs of the endpoint table (the three configurable paths are GameInfo's).
struct Endpoints {
    static constexpr const char* VERSION_CHECK = "rc/build";
    static constexpr const char* TRACKING_XPROMO = "tracking/xpromo";
    static constexpr const char* TRACKING_IMPRESSION = "tracking/impression";
    static constexpr const char* DATA_FETCH = "player/data/fetch";
    static constexpr const char* DATA_SAVE = "player/data/save";
    static constexpr const char* MESSAGES = "player/messages";
    static constexpr const char* MESSAGES_SEND = "player/messages/send";
    static constexpr const char* MESSAGES_MARK = "player/messages/mark";
    static constexpr const char* PROMO_FETCH = "player/promo/fetch/v2";
    static constexpr const char* PUSH_REGISTRATION = "player/push/registration";
    static constexpr const char* PROXY = "game/proxy?link=";
    static constexpr int TIMEOUT = 5;
    static constexpr int IMPRESSION_TIMEOUT = 30;
    // Most bytes of a JSON answer (counted decoded); a longer one fails the request.
    static constexpr int64_t MAX_ANSWER_BYTES = int64_t(4) << 20;
};

// How a finished request is judged: only exactly 200 is a success; a transport failure or a
// status of 400 or more is a failure; anything else (201, 204, an unfollowed 3xx) is neither.
enum class ResponseKind { Success, Failure, Other };

class Utils {
public:
    // A new, unsent request. The token (absent: no header) is never logged, and a request that
    // carries it follows no redirect (the header would go to whatever host a 302 names). An empty
    // body sends no data and no content type. timeout in whole seconds, 0 = none. The answer is
    // capped at MAX_ANSWER_BYTES.
    static std::shared_ptr<engine::WebRequest> GetRequest(const std::string& URL, std::string_view method,
                                                          const std::optional<std::string>& token,
                                                          const std::optional<std::vector<uint8_t>>& bodyRaw,
                                                          int timeout);
    template <class R>
    static std::vector<uint8_t> GetBodyRawFromSerializeClass(const R& record) {
        const std::string text = ToJsonText(record);
        return std::vector<uint8_t>(text.begin(), text.end());
    }
    static std::string DecodeBase64(std::string_view text);

    static ResponseKind Judge(const engine::WebRequest& request);

    // decodedBase + "game/proxy?link=" + the target address percent-escaped (so "&" and "#"
    // in it reach the back end as part of the address).
    static std::string ProxyURL(std::string_view decodedBase, std::string_view target);
    static std::string EscapeQueryValue(std::string_view text);
    // True for an absolute http:// or https:// address (what a download may fetch).
    static bool IsWebAddress(std::string_view url);
};

}  // namespace Quillfen::SDK
