#pragma once
// The link proxy's target: only an address this server serves itself
// (http, 127.0.0.1 or localhost, its own port) is accepted.
#include <optional>
#include <string>
#include <string_view>

namespace mwserver {

struct OwnTarget {
    std::string path;   // decoded, without the leading "/", never with "." or ".." segments
    std::string query;  // as it stood, without "?"
};

// why (when given) receives the reason of a refusal.
std::optional<OwnTarget> ParseOwnLink(std::string_view link, int ownPort, std::string* why = nullptr);

}  // namespace mwserver
