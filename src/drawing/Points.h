#pragma once
// The drawing data model: a stroke (`Points`) and a whole drawing (`PointsInfo`),
// with the one JSON form used by .points files, prepared drawings and the replay.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Marrowick {

class Points {
public:
    std::vector<engine::Vector2> points;
    int colorIndex = 0;

    int PointsCount() const { return static_cast<int>(points.size()); }
    // (0, 0) when i is out of range.
    engine::Vector2 Item(int i) const;
    void AddPoint(engine::Vector2 point) { points.push_back(point); }
};

class PointsInfo {
public:
    enum class STYLE { OLD = 0, NEW = 1 };

    STYLE style = STYLE::OLD;
    std::vector<Points> data;

    int LinesCount() const { return static_cast<int>(data.size()); }
    // Null when i is out of range.
    const Points* Item(int i) const;
    Points* Item(int i);
    void AddPoints(const Points& points) { data.push_back(points); }
    void Clear() { data.clear(); }
    // The colour with the most points over all strokes; the first seen wins ties;
    // defaultIndex with fewer than two strokes or when no stroke has points.
    int GetMostColorIndex(int defaultIndex) const;

    // Old-style points are stored in the same world coordinates.
    static engine::Vector2 ConvertOldPointData(engine::Vector2 p) { return p; }

    // {"style": 0|1, "data": [{"points": [{"x":..,"y":..}], "colorIndex": n}]}
    std::string ToJson() const;
    // Absent fields keep their defaults. False (with `error`) on text that is not this form.
    static bool FromJson(const std::string& text, PointsInfo& out, std::string* error = nullptr);
};

}  // namespace Marrowick
