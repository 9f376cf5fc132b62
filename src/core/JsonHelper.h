#pragma once
// Reads and writes bare JSON arrays of records through nlohmann::json. T needs from_json /
// to_json (for example NLOHMANN_DEFINE_TYPE_INTRUSIVE); with an ordered_json to_json the
// fields keep their declared order.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quillfen::Utilities {

class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> array;
    };

    // `json` is the text of a JSON array. Malformed text or elements throw nlohmann's errors;
    // "null" gives an empty array.
    template <class T>
    static std::vector<T> getJsonArray(std::string_view json) {
        const std::string wrapped = "{ \"array\": " + std::string(json) + "}";
        const nlohmann::json parsed = nlohmann::json::parse(wrapped);
        Wrapper<T> wrapper;
        const auto& array = parsed.at("array");
        if (!array.is_null()) wrapper.array = array.get<std::vector<T>>();
        return std::move(wrapper.array);
    }

    // "[" + each element as a JSON object, joined by "," + "]".
    template <class T>
    static std::string getString(const std::vector<T>& array) {
        std::string out = "[";
        for (size_t i = 0; i < array.size(); ++i) {
            if (i) out += ",";
            if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>)
                out += nlohmann::ordered_json(array[i]).dump();
            else out += nlohmann::json(array[i]).dump();
        }
        return out + "]";
    }
};

}  // namespace Quillfen::Utilities
