/*
 * Turns marked-up UTF-8 into styled spans in one left-to-right pass over decoded code points.
 * ParseRichText finds tag candidates and hands literal stretches to the Parser, whose Emit stamps
 * them with the style currently on top of its stacks, while Apply changes that style. Text must
 * therefore be emitted before the tag after it is applied. StripRichText reuses the same pass and
 * keeps just the characters, so both agree on what counts as a tag.
 */
#include "engine/text/RichText.h"

#include <charconv>
#include <optional>

#include "engine/text/Utf8.h"

namespace engine {

namespace {

int HexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// Accepts '#' plus six or eight hex digits, in either case. Six digits leave alpha at its preset
// 255: "#FF8000" gives 15*16+15 = 255, 8*16+0 = 128, 0 and 255.
std::optional<Color32> ParseHexColor(std::u32string_view v) {
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != U'#') return std::nullopt;
    uint8_t ch[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < v.size(); ++i) {
        const int hi = HexDigit(v[1 + i * 2]);
        const int lo = HexDigit(v[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        ch[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color32{ch[0], ch[1], ch[2], ch[3]};
}

// Four digits at most, so the sum stays at or below 9999 and cannot overflow. Zero, signs and
// blanks are rejected, which leaves the tag as literal text.
std::optional<int> ParseSize(std::u32string_view v) {
    if (v.empty() || v.size() > 4) return std::nullopt;
    int n = 0;
    for (char32_t c : v) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<int>(c - '0');
    }
    if (n <= 0) return std::nullopt;
    return n;
}

// Both stacks need their base entry pushed before the first Emit, which reads back(). Bold is a
// counter because nested <b> tags carry no value to restore, and baseBold keeps text bold whatever
// the counter says. Each kind of tag closes on its own, so <b> and <color> may overlap without
// nesting properly.
struct Parser {
    std::vector<Color32> colors;
    std::vector<int> sizes;
    int boldDepth = 0;
    bool baseBold = false;
    std::vector<TextSpan> spans;

    void Emit(std::u32string_view text) {
        if (text.empty()) return;
        const Color32 color = colors.back();
        const int size = sizes.back();
        const bool bold = baseBold || boldDepth > 0;
        if (!spans.empty()) {
            TextSpan& last = spans.back();
            // Merging here is what joins a rejected tag to its surroundings, and also text on both
            // sides of a tag pair that changed nothing.
            if (last.color == color && last.size == size && last.bold == bold) {
                last.text.append(text);
                return;
            }
        }
        spans.push_back({std::u32string(text), color, size, bold});
    }

    // Applies the tag `body` (text between < and >); false when it is not one of ours.
    bool Apply(std::u32string_view body) {
        if (body == U"b") {
            ++boldDepth;
            return true;
        }
        if (body == U"/b") {
            if (boldDepth == 0) return false;
            --boldDepth;
            return true;
        }
        if (body == U"/color") {
            // The bottom entry is the caller's style and must stay, so a surplus closing tag is
            // refused instead of emptying the stack.
            if (colors.size() <= 1) return false;
            colors.pop_back();
            return true;
        }
        if (body == U"/size") {
            if (sizes.size() <= 1) return false;
            sizes.pop_back();
            return true;
        }
        constexpr std::u32string_view kColor = U"color=";
        constexpr std::u32string_view kSize = U"size=";
        if (body.starts_with(kColor)) {
            auto c = ParseHexColor(body.substr(kColor.size()));
            if (!c) return false;
            colors.push_back(*c);
            return true;
        }
        if (body.starts_with(kSize)) {
            auto s = ParseSize(body.substr(kSize.size()));
            if (!s) return false;
            sizes.push_back(*s);
            return true;
        }
        return false;
    }
};

}  // namespace

std::vector<TextSpan> ParseRichText(std::string_view utf8, Color32 color, int size, bool bold) {
    const std::u32string text = DecodeUtf8(utf8);
    Parser p;
    p.colors.push_back(color);
    p.sizes.push_back(size);
    p.baseBold = bold;
    size_t start = 0;  // first character not yet emitted
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != U'<') {
            ++i;
            continue;
        }
        const size_t close = text.find(U'>', i + 1);
        // Without a later '>' no further tag can be complete; the Emit after the loop writes out
        // the rest from start.
        if (close == std::u32string::npos) break;
        const std::u32string_view body(text.data() + i + 1, close - i - 1);
        // A '<' inside the body means the tag may begin later. In "a<b<b>x" the first body is
        // "b<b", so the scan moves on to the second '<' and "a<b" stays literal.
        if (body.find(U'<') != std::u32string_view::npos) {
            ++i;
            continue;
        }
        // The text before a tag keeps the style in force before it; when the
        // tag is not ours it stays literal (Emit merges it with what follows).
        p.Emit(std::u32string_view(text.data() + start, i - start));
        start = i;
        if (p.Apply(body)) {
            start = i = close + 1;
        } else {
            ++i;
        }
    }
    p.Emit(std::u32string_view(text.data() + start, text.size() - start));
    return p.spans;
}

std::vector<TextSpan> PlainTextSpans(std::string_view utf8, Color32 color, int size, bool bold) {
    std::vector<TextSpan> spans;
    std::u32string text = DecodeUtf8(utf8);
    if (!text.empty()) spans.push_back({std::move(text), color, size, bold});
    return spans;
}

std::string StripRichText(std::string_view utf8) {
    std::u32string out;
    // The base style is arbitrary, since just the text of the spans is kept.
    for (const TextSpan& s : ParseRichText(utf8, {}, 1, false)) out += s.text;
    return EncodeUtf8(out);
}

}  // namespace engine
