/*
 * Holds the lookups, the colour tally and the JSON conversion of a drawing. ToJson walks strokes
 * and points into a tree, passing each coordinate through Shortest; FromJson walks the same shape
 * back and reads coordinates through Number. Reading fills a local drawing and moves it to the
 * caller only once the whole text has been accepted, so a failed read leaves the caller's drawing
 * as it was.
 */
#include "drawing/Points.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace Marrowick {
using nlohmann::ordered_json;

namespace {
// The float's shortest decimal form as a JSON number (0.1f is written 0.1).
double Shortest(float v) {
    char buf[32];
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no float to_chars: the fewest digits that read back as v.
    for (int digits = 1; digits <= 9; ++digits) {
        // Nine significant digits identify any finite float, so the loop needs no further fallback
        // for one.
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
#else
    // to_chars writes no terminator, and strtod below needs one; r.ptr is the position just after
    // the last character.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    *r.ptr = '\0';
#endif
    // Reading the short text back as a double matters: casting 0.1f directly would be dumped as
    // 0.10000000149011612, while the double nearest to "0.1" is dumped as 0.1.
    return std::strtod(buf, nullptr);
}
}  // namespace

engine::Vector2 Points::Item(int i) const {
    if (i < 0 || i >= PointsCount()) return {0, 0};
    return points[static_cast<size_t>(i)];
}

const Points* PointsInfo::Item(int i) const {
    if (i < 0 || i >= LinesCount()) return nullptr;
    return &data[static_cast<size_t>(i)];
}

Points* PointsInfo::Item(int i) {
    if (i < 0 || i >= LinesCount()) return nullptr;
    return &data[static_cast<size_t>(i)];
}

int PointsInfo::GetMostColorIndex(int defaultIndex) const {
    if (LinesCount() < 2) return defaultIndex;
    std::vector<std::pair<int, int>> tallies;  // colour, points; in order of first appearance
    for (const Points& s : data) {
        auto it = std::find_if(tallies.begin(), tallies.end(), [&](const auto& t) { return t.first == s.colorIndex; });
        if (it == tallies.end()) tallies.emplace_back(s.colorIndex, s.PointsCount());
        else it->second += s.PointsCount();
    }
    // Starting at 0 with a strict comparison keeps colours without points from winning and leaves
    // a tie with the earlier colour. Strokes of colour 2 with 3 points, colour 5 with 4 and colour
    // 2 with 2 tally as 5 and 4, so 2 is returned.
    int best = 0, result = defaultIndex;
    for (const auto& [color, count] : tallies)
        if (count > best) {
            best = count;
            result = color;
        }
    return result;
}

std::string PointsInfo::ToJson() const {
    // The ordered variant writes keys in the order they are set here; plain json would sort them
    // by name.
    ordered_json root;
    root["style"] = static_cast<int>(style);
    // An explicit array makes a drawing without strokes write [] instead of null.
    ordered_json strokes = ordered_json::array();
    for (const Points& s : data) {
        ordered_json pts = ordered_json::array();
        for (const auto& p : s.points) {
            ordered_json jp;
            jp["x"] = Shortest(p.x);
            jp["y"] = Shortest(p.y);
            pts.push_back(std::move(jp));
        }
        ordered_json js;
        js["points"] = std::move(pts);
        js["colorIndex"] = s.colorIndex;
        strokes.push_back(std::move(js));
    }
    root["data"] = std::move(strokes);
    return root.dump();
}

namespace {
// A missing or null coordinate counts as 0; a value of another type throws, which FromJson turns
// into its false result.
float Number(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return 0;
    if (!it->is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
    return it->get<float>();
}
}  // namespace

bool PointsInfo::FromJson(const std::string& text, PointsInfo& out, std::string* error) {
    try {
        auto root = nlohmann::json::parse(text);
        if (!root.is_object()) throw std::runtime_error("a drawing is a JSON object");
        PointsInfo info;
        if (auto it = root.find("style"); it != root.end() && !it->is_null()) {
            if (!it->is_number_integer()) throw std::runtime_error("\"style\" is not an integer");
            int s = it->get<int>();
            // Checked before the cast, so only the two declared STYLE values can reach info.style.
            if (s != 0 && s != 1) throw std::runtime_error("unknown style " + std::to_string(s));
            info.style = static_cast<STYLE>(s);
        }
        if (auto it = root.find("data"); it != root.end() && !it->is_null()) {
            if (!it->is_array()) throw std::runtime_error("\"data\" is not an array");
            for (const auto& js : *it) {
                if (!js.is_object()) throw std::runtime_error("a stroke is not an object");
                Points stroke;
                if (auto c = js.find("colorIndex"); c != js.end() && !c->is_null()) {
                    if (!c->is_number_integer()) throw std::runtime_error("\"colorIndex\" is not an integer");
                    stroke.colorIndex = c->get<int>();
                }
                if (auto p = js.find("points"); p != js.end() && !p->is_null()) {
                    if (!p->is_array()) throw std::runtime_error("\"points\" is not an array");
                    for (const auto& jp : *p) {
                        if (!jp.is_object()) throw std::runtime_error("a point is not an object");
                        stroke.points.push_back({Number(jp, "x"), Number(jp, "y")});
                    }
                }
                info.data.push_back(std::move(stroke));
            }
        }
        out = std::move(info);
        return true;
    } catch (const std::exception& e) {
        // Parser errors and the exceptions thrown above both arrive here; the message is dropped
        // when the caller passed no error string.
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace Marrowick
