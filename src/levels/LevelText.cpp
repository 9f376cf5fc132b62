/*
 * Builds display strings by plain left-to-right scanning. Numbered writes a small pattern and
 * hands it to Format, which copies whatever it cannot replace.
 */
#include "levels/LevelText.h"

#include <cctype>

#include "drawing/Seams.h"

namespace Marrowick::LevelText {

std::string Format(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < format.size();) {
        if (format[i] == '{') {
            size_t close = format.find('}', i);
            if (close != std::string::npos) {
                std::string inner = format.substr(i + 1, close - i - 1);
                std::string spec;
                if (size_t colon = inner.find(':'); colon != std::string::npos) {
                    spec = inner.substr(colon + 1);
                    inner = inner.substr(0, colon);
                }
                bool digits = !inner.empty() && inner.size() < 3;
                for (char c : inner) digits = digits && std::isdigit(static_cast<unsigned char>(c));
                // At most two digits get this far, so std::stoi cannot overflow; with two
                // arguments, "{2}" is copied unchanged.
                if (digits && static_cast<size_t>(std::stoi(inner)) < args.size()) {
                    std::string v = args[static_cast<size_t>(std::stoi(inner))];
                    // A spec of zeros is a minimum width: "{0:00}" turns "7" into "07" and leaves
                    // "123" alone. Other specs are dropped and the value goes in as it is.
                    if (!spec.empty() && spec.find_first_not_of('0') == std::string::npos)
                        while (v.size() < spec.size()) v = "0" + v;
                    out += v;
                    i = close + 1;
                    continue;
                }
            }
        }
        // One character is copied, so scanning resumes inside a rejected placeholder: "{x{0}"
        // still gets its {0} replaced.
        out += format[i++];
    }
    return out;
}

std::string LineBreaks(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const bool escape = text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n';
        out += escape ? '\n' : text[i];
        // True adds one, which skips the 'n'.
        i += escape;
    }
    return out;
}

std::string Text(const std::string& key) { return Seams::GetText(key); }

std::string Numbered(const std::string& prefix, int n) { return Format(prefix + "{0:00}", {std::to_string(n)}); }

}  // namespace Marrowick::LevelText
