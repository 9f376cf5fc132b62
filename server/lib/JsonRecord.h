#pragma once
// Reading the flat JSON records of the requests: a missing (or null) key is its
// default, a key of the wrong type is a bad request, unknown keys are ignored.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mwserver {

using Json = nlohmann::ordered_json;

class BadRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Records nest at most a few levels (a tracking batch is three); deeper text is
// refused before it is parsed, so neither the parser nor the printer recurses far.
constexpr int kMaxJsonDepth = 16;

// Brackets deeper than maxDepth outside strings.
bool NestsDeeperThan(std::string_view text, int maxDepth);

Json ParseJson(std::string_view text);    // any JSON value; BadRequest when not JSON or too deep
Json ParseObject(std::string_view text);  // a JSON object; BadRequest otherwise

std::string TextField(const Json& record, const char* key);
int64_t IntField(const Json& record, const char* key, int64_t fallback = 0);

}  // namespace mwserver
