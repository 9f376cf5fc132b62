#include "services/Records.h"

#include <cmath>
#include <limits>

namespace Quillfen::SDK::detail {

namespace {
[[noreturn]] void Wrong(const char* key, const char* want) {
    throw RecordError(std::string("\"") + key + "\" is not " + want);
}
}  // namespace

void Take(const nlohmann::json& v, const char* key, std::string& out) {
    if (!v.is_string()) Wrong(key, "a text");
    out = v.get<std::string>();
}

void Take(const nlohmann::json& v, const char* key, int64_t& out) {
    if (v.is_number_integer()) {
        // Unsigned values above the int64_t maximum would change value in the conversion, so they
        // are refused first.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            Wrong(key, "a 64-bit integer");
        out = v.get<int64_t>();
        return;
    }
    // Inbox values are read as text and converted.
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        size_t used = 0;
        try {
            out = std::stoll(s, &used);
        } catch (const std::exception&) {
            Wrong(key, "an integer");
        }
        // stoll stops at the first character it cannot use: "12abc" uses 2 of 5 characters and is
        // refused. Empty text makes it throw instead.
        if (used != s.size()) Wrong(key, "an integer");
        return;
    }
    Wrong(key, "an integer");
}

void Take(const nlohmann::json& v, const char* key, int& out) {
    // Tested here because the 64-bit overload would also accept text such as "5".
    if (!v.is_number_integer()) Wrong(key, "an integer");
    int64_t wide = 0;
    Take(v, key, wide);
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) Wrong(key, "within int");
    out = static_cast<int>(wide);
}

void Take(const nlohmann::json& v, const char* key, bool& out) {
    if (!v.is_boolean()) Wrong(key, "true or false");
    out = v.get<bool>();
}

void Take(const nlohmann::json& v, const char* key, double& out) {
    if (!v.is_number()) Wrong(key, "a number");
    out = v.get<double>();
    if (!std::isfinite(out)) Wrong(key, "a finite number");
}

}  // namespace Quillfen::SDK::detail
