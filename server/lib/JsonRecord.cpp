/*
 * Turns request text into JSON and reads typed fields from it, reporting bad input by throwing
 * BadRequest. The depth scan runs first, then the parse, then the check for an object; the field
 * readers expect a record that passed all three.
 */
#include "JsonRecord.h"

namespace mwserver {

// Counts brackets without matching their kinds, which is left to the parser. With maxDepth 1,
// "[[1]]" is refused at its second bracket.
bool NestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

Json ParseJson(std::string_view text) {
    if (NestsDeeperThan(text, kMaxJsonDepth)) throw BadRequest("JSON nested too deep");
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) throw BadRequest("body is not JSON");
    return value;
}

Json ParseObject(std::string_view text) {
    Json value = ParseJson(text);
    if (!value.is_object()) throw BadRequest("body is not a JSON object");
    return value;
}

std::string TextField(const Json& record, const char* key) {
    const auto it = record.find(key);
    if (it == record.end() || it->is_null()) return {};
    if (!it->is_string()) throw BadRequest(std::string(key) + " is not text");
    return it->get<std::string>();
}

int64_t IntField(const Json& record, const char* key, int64_t fallback) {
    const auto it = record.find(key);
    if (it == record.end() || it->is_null()) return fallback;
    if (it->is_number_integer()) {
        // The library keeps large positive numbers unsigned; 9223372036854775808 would turn
        // negative in the cast below. A number such as 1.0 is a float and is refused as well.
        if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            throw BadRequest(std::string(key) + " is out of range");
        return it->get<int64_t>();
    }
    throw BadRequest(std::string(key) + " is not a whole number");
}

}  // namespace mwserver
