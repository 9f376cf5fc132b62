/*
 * Turns a text script of timed taps, drags, keys and typed text into events on an engine input
 * script. Parse runs the line reader twice, first into a scratch script and then, once the whole
 * text has proved good, into the caller's. The reader settles first whether a line is typed text,
 * since that decides how '#' is treated, then takes time and verb and lets the verb consume the
 * rest. Points pass through ToScreen on the way, so the stored events are in pixels of the real
 * screen.
 */
#include "ui/ScriptedInput.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "engine/input/InputScript.h"

namespace Marrowick {

// Each axis is scaled on its own, and y is flipped before scaling. On a 1080 x 1920 screen the
// reference point (270, 240) becomes (540, 1440), because (960 - 240) * 1920 / 960 = 1440.
engine::Vector2 ScriptedInput::ToScreen(engine::Vector2 reference, int screenWidth, int screenHeight) {
    return {reference.x * static_cast<float>(screenWidth) / REFERENCE_WIDTH,
            (REFERENCE_HEIGHT - reference.y) * static_cast<float>(screenHeight) / REFERENCE_HEIGHT};
}

namespace {
bool Finite(double v) { return std::isfinite(v); }
}  // namespace

namespace {
// Appends to `parsed` line by line, so a failing run leaves the events of the earlier lines
// behind; Parse guards the caller's script against that.
bool ParseInto(const std::string& text, int screenWidth, int screenHeight, engine::InputScript& parsed,
               std::string& error, double offset) {
    using S = ScriptedInput;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Typed text is the rest of the line after "text" and one blank ("#" included).
        std::string typedText;
        // A separate stream peeks at the verb, because a '#' may be cut only after the line is
        // known not to be typed text.
        std::istringstream probe(line);
        double probeTime = 0;
        std::string probeVerb;
        const bool typed = (probe >> probeTime >> probeVerb) && probeVerb == "text";
        if (typed) {
            std::getline(probe, typedText);
            // Drops a single blank only, so further leading blanks are typed as well; the loop
            // below strips the carriage return of a CRLF file.
            if (!typedText.empty() && (typedText[0] == ' ' || typedText[0] == '\t')) typedText.erase(0, 1);
            while (!typedText.empty() && (typedText.back() == '\r' || typedText.back() == '\n')) typedText.pop_back();
        } else if (auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream in(line);
        double time = 0;
        std::string verb;
        if (!(in >> time)) {
            // Blank lines, and lines left blank once their comment is cut, are skipped but still
            // counted, so error messages give the true line number.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            error = "line " + std::to_string(number) + ": expected a time";
            return false;
        }
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        // Checks the time as written; the offset is added only afterwards.
        if (!Finite(time) || time < 0) return fail("the time must be a number from 0");
        if (!(in >> verb)) return fail("expected tap, drag, key or text");
        time += offset;
        if (verb == "tap") {
            double x = 0, y = 0;
            if (!(in >> x >> y) || !Finite(x) || !Finite(y)) return fail("tap needs x y");
            parsed.Tap(time, S::ToScreen({static_cast<float>(x), static_cast<float>(y)}, screenWidth, screenHeight));
        } else if (verb == "drag") {
            double duration = 0, x = 0, y = 0;
            // The upper bound also limits the path, to 36000 steps at 600 seconds.
            if (!(in >> duration) || !Finite(duration) || duration <= 0 || duration > 600)
                return fail("drag needs a duration in seconds (0..600)");
            std::vector<engine::Vector2> points;
            while (in >> x >> y) {
                if (!Finite(x) || !Finite(y)) return fail("bad point");
                points.push_back(S::ToScreen({static_cast<float>(x), static_cast<float>(y)}, screenWidth, screenHeight));
            }
            if (points.size() < 2) return fail("drag needs at least two points");
            // One move a frame at 60 frames a second along the polyline.
            const int steps = std::max(1, static_cast<int>(std::lround(duration * 60)));
            std::vector<engine::Vector2> path;
            for (int i = 0; i <= steps; ++i) {
                // u runs from 0 to the number of segments, so each segment takes equal time
                // whatever its length. With three points and 24 steps, i = 12 gives u = 1, exactly
                // the middle point.
                const double u = static_cast<double>(i) / steps * static_cast<double>(points.size() - 1);
                // At the last step u equals the segment count; the clamp keeps k + 1 inside the
                // list and makes f = 1, which lands on the final point.
                const size_t k = std::min(points.size() - 2, static_cast<size_t>(u));
                const float f = static_cast<float>(u - static_cast<double>(k));
                path.push_back({points[k].x + (points[k + 1].x - points[k].x) * f,
                                points[k].y + (points[k + 1].y - points[k].y) * f});
            }
            parsed.Stroke(time, path, duration / steps);
            continue;
        } else if (verb == "key") {
            std::string key;
            if (!(in >> key)) return fail("key needs back, backspace or return");
            if (key == "back") parsed.Key(time, engine::KeyCode::Back);
            else if (key == "backspace") parsed.Key(time, engine::KeyCode::Backspace);
            else if (key == "return") parsed.Key(time, engine::KeyCode::Return);
            else return fail("unknown key " + key + " (back, backspace or return)");
        } else if (verb == "text") {
            if (typedText.empty()) return fail("text needs something to type");
            parsed.Text(time, typedText);
            // Skips the check for leftovers below, which would take the typed words for unexpected
            // input.
            continue;
        } else {
            return fail("unknown event " + verb);
        }
        std::string extra;
        if (in >> extra) return fail("unexpected " + extra);
    }
    return true;
}
}  // namespace

bool ScriptedInput::Parse(const std::string& text, int screenWidth, int screenHeight, engine::InputScript& script,
                          std::string& error, double offset) {
    // All or nothing: a script with a bad line adds no events.
    engine::InputScript scratch;
    if (!ParseInto(text, screenWidth, screenHeight, scratch, error, offset)) return false;
    // The same input has just passed, so this run adds all of its events.
    return ParseInto(text, screenWidth, screenHeight, script, error, offset);
}

}  // namespace Marrowick
