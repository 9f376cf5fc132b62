#include "core/LocalizedTexts.h"

#include <cctype>

namespace Marrowick {

std::string LocalizedTexts::GetTextWithID(const std::string& id) {
    if (source_) return source_(id);
    auto it = contents.find(id);
    return it == contents.end() ? id : it->second;
}

void LocalizedTexts::SetTextSource(TextSource source) { source_ = std::move(source); }

std::string LocalizedTexts::Format(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size();) {
        if (format.compare(i, 2, "{{") == 0 || format.compare(i, 2, "}}") == 0) {
            out += format[i];
            i += 2;
            continue;
        }
        if (format[i] == '{') {
            const size_t close = format.find('}', i);
            if (close != std::string::npos) {
                std::string inner = format.substr(i + 1, close - i - 1);
                std::string pad;
                if (const size_t colon = inner.find(':'); colon != std::string::npos) {
                    pad = inner.substr(colon + 1);
                    inner = inner.substr(0, colon);
                }
                bool digits = !inner.empty() && inner.size() < 3;
                for (char c : inner) digits = digits && std::isdigit(static_cast<unsigned char>(c));
                if (digits && static_cast<size_t>(std::stoi(inner)) < args.size()) {
                    std::string v = args[static_cast<size_t>(std::stoi(inner))];
                    if (!pad.empty() && pad.find_first_not_of('0') == std::string::npos && v.size() < pad.size())
                        v.insert(0, pad.size() - v.size(), '0');
                    out += v;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += format[i++];
    }
    return out;
}

std::string LocalizedTexts::NumberedKey(const std::string& prefix, int number) {
    return Format(prefix + "{0:00}", {std::to_string(number)});
}

std::string LocalizedTexts::LineBreaks(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const bool escape = text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n';
        out += escape ? '\n' : text[i];
        i += escape;
    }
    return out;
}

}  // namespace Marrowick
