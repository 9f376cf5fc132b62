#pragma once
// The table of the current language's texts, by key. `Localization` (ui/) owns it: it
// loads the table and is this class's one subclass; code below ui/ asks through this
// class, code above through `Localization`. The same functions either way.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Marrowick {

class LocalizedTexts {
public:
    static inline std::map<std::string, std::string> contents;
    // Code of the current language, as `Localization` last chose it; "EN" without one.
    static inline std::string language = "EN";

    // The text of `id` in the current language; `id` itself when there is none.
    static std::string GetTextWithID(const std::string& id);
    static const std::string& CurrentLanguageCode() { return language; }

    // Replaces the table for every text the game shows (tests); null: back to `contents`.
    using TextSource = std::function<std::string(const std::string& id)>;
    static void SetTextSource(TextSource source);

    // "{0}", "{1}" ... become the arguments, "{0:00}" pads a number to two digits, "{{" and
    // "}}" are braces; a placeholder without its argument stays as it is.
    static std::string Format(const std::string& format, const std::vector<std::string>& args);
    static std::string Format(const std::string& format, const std::string& arg) {
        return Format(format, std::vector<std::string>{arg});
    }
    // "AI_TEXT_07" from "AI_TEXT_" and 7.
    static std::string NumberedKey(const std::string& prefix, int number);
    // The two characters backslash-n become a line break.
    static std::string LineBreaks(std::string text);

protected:
    LocalizedTexts() = default;

private:
    static inline TextSource source_;
};

}  // namespace Marrowick
