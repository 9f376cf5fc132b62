#include "LinkAddress.h"

#include <algorithm>
#include <cctype>

namespace mwserver {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decodes once; refuses broken escapes and anything that decodes to a
// control character, a backslash or a byte outside printable ASCII.
std::optional<std::string> DecodePath(std::string_view in) {
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (c == '%') {
            // Both hex digits must be present: "%4" at the end is refused.
            if (i + 2 >= in.size()) return std::nullopt;
            const int hi = HexValue(in[i + 1]), lo = HexValue(in[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // For "%2e" this is 2 * 16 + 14 = 46, a dot. The result is not decoded again, so
            // "%252e" becomes the text "%2e".
            c = static_cast<unsigned char>(hi * 16 + lo);
            i += 2;
        }
        if (c <= 0x20 || c >= 0x7f || c == '\\') return std::nullopt;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

std::optional<OwnTarget> Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

}  // namespace

std::optional<OwnTarget> ParseOwnLink(std::string_view link, int ownPort, std::string* why) {
    for (unsigned char c : link)
        if (c <= 0x20 || c >= 0x7f) return Refuse(why, "link holds a space, control or non-ASCII byte");
    constexpr std::string_view kScheme = "http://";
    if (link.size() < kScheme.size() || Lower(link.substr(0, kScheme.size())) != kScheme)
        return Refuse(why, "link is not an http address");
    std::string_view rest = link.substr(kScheme.size());
    const size_t hash = rest.find('#');
    if (hash != std::string_view::npos) rest = rest.substr(0, hash);
    const size_t authorityEnd = rest.find_first_of("/?");
    const std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view pathAndQuery = authorityEnd == std::string_view::npos ? "" : rest.substr(authorityEnd);

    if (authority.find('@') != std::string_view::npos) return Refuse(why, "link carries user information");
    const size_t colon = authority.rfind(':');
    const std::string host = Lower(authority.substr(0, colon));
    int port = 80;
    if (colon != std::string_view::npos) {
        const std::string_view digits = authority.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
            return Refuse(why, "link has a malformed port");
        port = std::stoi(std::string(digits));
    }
    if (host != "127.0.0.1" && host != "localhost") return Refuse(why, "link names a host this server does not serve");
    if (port != ownPort) return Refuse(why, "link names a port this server does not serve");

    OwnTarget target;
    const size_t question = pathAndQuery.find('?');
    if (question != std::string_view::npos) {
        target.query = std::string(pathAndQuery.substr(question + 1));
        pathAndQuery = pathAndQuery.substr(0, question);
    }
    const std::optional<std::string> path = DecodePath(pathAndQuery);
    if (!path) return Refuse(why, "link path has a bad escape or character");
    std::string_view p = *path;
    if (p.starts_with('/')) p.remove_prefix(1);
    // Segments: no empty, "." or ".." ones (a trailing "/" is an empty segment too).
    size_t start = 0;
    while (start <= p.size() && !p.empty()) {
        const size_t end = std::min(p.find('/', start), p.size());
        const std::string_view segment = p.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return Refuse(why, "link path has an empty or dot segment");
        start = end + 1;
    }
    if (p.starts_with("game/proxy")) return Refuse(why, "link points at the proxy itself");
    target.path = std::string(p);
    return target;
}

}  // namespace mwserver
