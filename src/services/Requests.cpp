#include "services/Requests.h"

#include "core/Logger.h"
#include "core/Utils.h"

namespace Quillfen::SDK {

using Quillfen::Utilities::Logger;

std::shared_ptr<engine::WebRequest> Utils::GetRequest(const std::string& URL, std::string_view method,
                                                      const std::optional<std::string>& token,
                                                      const std::optional<std::vector<uint8_t>>& bodyRaw, int timeout) {
    Logger::Info("Request to : " + URL, Logger::TAG);
    auto request = std::make_shared<engine::WebRequest>(URL, std::string(method));
    if (token) {
        request->SetRequestHeader("Quillfen-Token", *token);
        request->SetRedirectLimit(0);
    }
    request->SetMaxResponseBytes(Endpoints::MAX_ANSWER_BYTES);
    if (bodyRaw && !bodyRaw->empty()) {
        request->SetUploadData(*bodyRaw, "application/json");
        request->SetRequestHeader("Content-Type", "application/json");
    } else {
        // An empty value keeps the transport from adding a form content type of its own.
        request->SetRequestHeader("Content-Type", "");
    }
    request->SetDownloadHandler(std::make_unique<engine::DownloadHandlerBuffer>());
    request->SetTimeout(timeout);
    return request;
}

std::string Utils::DecodeBase64(std::string_view text) { return Quillfen::Utilities::Utils::DecodeBase64(text); }

// Failure is tested first, so a 200 whose transfer broke is still a Failure. A 404 or a code of 0
// is a Failure too, while a completed 204 is neither and comes out as Other.
ResponseKind Utils::Judge(const engine::WebRequest& request) {
    using R = engine::WebRequestResult;
    const R result = request.Result();
    if (result == R::ConnectionError || result == R::ProtocolError || result == R::DataProcessingError ||
        request.ResponseCode() >= 400 || request.ResponseCode() == 0)
        return ResponseKind::Failure;
    if (request.ResponseCode() == 200 && result == R::Success) return ResponseKind::Success;
    return ResponseKind::Other;
}

std::string Utils::EscapeQueryValue(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned so that c >> 4 stays within 0 to 15 for non-ASCII text. A
    // space, 0x20, becomes "%20", and a two-byte UTF-8 letter becomes two escapes.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The target is escaped whole, so its own "?" and "&" cannot be taken for parts of the proxy's
// query.
std::string Utils::ProxyURL(std::string_view decodedBase, std::string_view target) {
    return std::string(decodedBase) + Endpoints::PROXY + EscapeQueryValue(target);
}

bool Utils::IsWebAddress(std::string_view url) {
    auto starts = [&](std::string_view p) {
        if (url.size() <= p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

}  // namespace Quillfen::SDK
