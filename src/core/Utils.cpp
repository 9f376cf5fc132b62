/*
 * Reads a whole text as an int and reports failure through the return value, letting no parsing
 * exception out.
 */
#include "core/Utils.h"

#include <cstdint>
#include <string>

namespace Quillfen::Utilities {

bool Utils::TryParseInt(std::string_view text, int& value) {
    size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return false;
    size_t e = text.find_last_not_of(" \t\r\n");
    std::string s(text.substr(b, e - b + 1));
    try {
        size_t used = 0;
        long long v = std::stoll(s, &used, 10);
        // stoll stops at the first foreign character, so "12a" uses 2 of 3 and is refused; value
        // stays untouched on failure.
        if (used != s.size() || v < INT32_MIN || v > INT32_MAX) return false;
        value = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace Quillfen::Utilities
