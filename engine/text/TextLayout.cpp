/*
 * Computes where each piece of text goes without drawing anything. Text is split into styled
 * spans, then into atoms (words, spaces, single CJK clusters, newlines) that record where a line
 * may break; LineBuilder distributes the measured atoms over lines. Each line then gets its
 * metrics and its atoms are fused into runs. Positions start relative to the line and become image
 * coordinates in the last loop, once outline, box and alignment are known.
 */
#include "engine/text/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// Upper bound for sizes from the style and from markup alike, where <size=N> can ask for up to
// 9999.
constexpr int kMaxPixelSize = 1000;

enum class Kind { Word, Space, Cjk, Newline };

// The smallest unit the line breaker moves whole. Its text has one span and one face, so it can be
// measured with one font; width stays 0 until LayoutText fills it in after BuildAtoms.
struct Atom {
    std::u32string text;
    size_t span = 0;
    int face = 0;
    Kind kind = Kind::Word;
    bool breakBefore = false;
    int width = 0;
};

// Characters that must not start a line (closing marks, small kana, ...).
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kChars =
        U"、。，．・：；？！ー）」』】〕〉》〟ゝゞぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々"
        U"\uFF09\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B\uFF3D\uFF5D),.!?:;]}%";
    return kChars.find(c) != std::u32string_view::npos;
}

// Characters that must not end a line (opening marks).
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kChars = U"（「『【〔〈《〝\uFF08\uFF3B\uFF5B([{";
    return kChars.find(c) != std::u32string_view::npos;
}

// Combining marks, variation selectors (U+FE00 to U+FE0F) and the zero width joiner belong to the
// character before them and must not be separated from it.
bool IsAttaching(char32_t c) { return IsCombiningMark(c) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D; }

// Holds references, so the font and the span list must outlive it. Atoms name their span by index
// into that same list.
struct Measurer {
    const Font& font;
    const std::vector<TextSpan>& spans;

    TTF_Font* Ttf(int face, size_t span) const {
        const TextSpan& s = spans[span];
        return font.Face(face, s.bold).At(std::clamp(s.size, 1, kMaxPixelSize), font.SyntheticBold(face, s.bold));
    }
    // A face that cannot be opened or text that cannot be measured counts as 0 wide, so layout
    // goes on instead of failing.
    int Width(int face, size_t span, std::u32string_view text) const {
        TTF_Font* f = Ttf(face, span);
        if (!f || text.empty()) return 0;
        int w = 0, h = 0;
        const std::string utf8 = EncodeUtf8(text);
        if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
        return w;
    }
};

std::vector<Atom> BuildAtoms(const Font& font, const std::vector<TextSpan>& spans, std::vector<char32_t>& missing) {
    std::vector<Atom> atoms;
    // The face of the last cluster that was not a newline, handed to PickFace for the next one; -1
    // until there is one. It carries over span borders and line breaks.
    int prevFace = -1;
    for (size_t si = 0; si < spans.size(); ++si) {
        const std::u32string& text = spans[si].text;
        size_t i = 0;
        while (i < text.size()) {
            size_t end = i + 1;
            while (end < text.size() && IsAttaching(text[end])) ++end;
            const char32_t base = text[i];
            Kind kind = Kind::Word;
            if (base == U'\n') kind = Kind::Newline;
            else if (base == U' ' || base == U'\u3000') kind = Kind::Space;
            else if (IsCjkCodePoint(base)) kind = Kind::Cjk;
            int face = prevFace < 0 ? 0 : prevFace;
            if (kind != Kind::Newline) {
                face = font.PickFace(base, prevFace);
                const FontFace& used = font.Face(face, spans[si].bold);
                for (size_t k = i; k < end; ++k) {
                    const char32_t c = text[k];
                    // Spaces, control characters, joiners and variation selectors are not expected
                    // to have glyphs and are not reported. Other code points are listed once per
                    // occurrence, so the list can hold duplicates.
                    if (c > U' ' && c != 0x200D && !(c >= 0xFE00 && c <= 0xFE0F) && !used.HasGlyph(c))
                        missing.push_back(c);
                }
                prevFace = face;
            }
            const std::u32string_view cluster(text.data() + i, end - i);
            Atom* last = atoms.empty() ? nullptr : &atoms.back();
            // Words and spaces grow cluster by cluster. CJK clusters stay separate because a line
            // may break between them, and newlines because each one starts a line of its own.
            const bool joins = last && last->span == si && last->face == face && last->kind == kind &&
                               (kind == Kind::Word || kind == Kind::Space);
            if (joins) {
                last->text.append(cluster);
            } else {
                Atom a;
                a.text = std::u32string(cluster);
                a.span = si;
                a.face = face;
                a.kind = kind;
                // A space never starts a segment in mid-line, so it stays with the word before it:
                // "ab cd" becomes "ab", " ", "cd" with a break allowed before "cd". Two word atoms
                // that touch, as in "<b>fo</b>o", get no break, so a style change cannot cut a
                // word in two.
                if (last && kind != Kind::Newline && kind != Kind::Space && last->kind != Kind::Newline) {
                    if (last->kind == Kind::Space) {
                        a.breakBefore = true;
                    } else if (kind == Kind::Cjk || last->kind == Kind::Cjk) {
                        // Next to CJK text a break needs no space, but the character after it must
                        // be able to start a line and the one before it to end a line.
                        a.breakBefore = !NoBreakBefore(base) && !NoBreakAfter(last->text.back());
                    }
                }
                atoms.push_back(std::move(a));
            }
            i = end;
        }
    }
    return atoms;
}

// Cluster boundaries inside a piece of text (never between a letter and its marks).
std::vector<size_t> ClusterStarts(std::u32string_view text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if (i == 0 || !IsAttaching(text[i])) starts.push_back(i);
    return starts;
}

// There is at least one line from the start, so lines.back() is valid. lineWidth is the sum of the
// atom widths on the last line, spaces included, and must be reset with each new line.
struct LineBuilder {
    const Measurer& m;
    int wrapWidth;
    std::vector<std::vector<Atom>> lines{1};
    int lineWidth = 0;

    void NewLine() {
        lines.emplace_back();
        lineWidth = 0;
    }
    void Add(Atom a) {
        lineWidth += a.width;
        lines.back().push_back(std::move(a));
    }
    // Places one atom of a segment that does not fit as a whole: moves it to a
    // new line, or splits it between clusters when it is wider than the box.
    void AddSplitting(Atom a) {
        while (true) {
            // Spaces may hang over the edge because those at the end of a line are removed later;
            // moving them down would indent the next line.
            if (a.kind == Kind::Space || lineWidth + a.width <= wrapWidth) {
                Add(std::move(a));
                return;
            }
            if (!lines.back().empty()) {
                NewLine();
                continue;
            }
            const std::vector<size_t> starts = ClusterStarts(a.text);
            // With a 30 pixel box and five clusters of 12 pixels, two measure 24 and fit, three
            // measure 36 and do not, so the lines take 2, 2 and 1 clusters. A single cluster wider
            // than the box is placed anyway, which guarantees that the loop makes progress.
            size_t fit = 1;  // clusters that fit; at least one goes on the line
            for (size_t n = 2; n <= starts.size(); ++n) {
                const size_t len = n < starts.size() ? starts[n] : a.text.size();
                // The whole prefix is measured rather than adding up cluster widths, since kerning
                // can make the two differ.
                if (m.Width(a.face, a.span, std::u32string_view(a.text).substr(0, len)) > wrapWidth) break;
                fit = n;
            }
            const size_t cut = fit < starts.size() ? starts[fit] : a.text.size();
            Atom head = a;
            head.text = a.text.substr(0, cut);
            head.width = m.Width(a.face, a.span, head.text);
            Add(std::move(head));
            if (cut >= a.text.size()) return;
            a.text = a.text.substr(cut);
            a.width = m.Width(a.face, a.span, a.text);
            NewLine();
        }
    }
};

}  // namespace

TextLayout LayoutText(std::string_view input, const TextStyle& style) {
    TextLayout layout;
    // Without a usable font even the image size stays 0, whatever box the style asks for.
    if (!style.font || style.font->Faces().empty()) return layout;
    const Font& font = *style.font;

    std::string text;
    text.reserve(input.size());
    for (char c : input) {
        // Dropping carriage returns makes "\r\n" a single line break; a tab becomes one space.
        if (c == '\r') continue;
        text.push_back(c == '\t' ? ' ' : c);
    }
    const int baseSize = std::clamp(style.size, 1, kMaxPixelSize);
    const std::vector<TextSpan> spans = style.richText ? ParseRichText(text, style.color, baseSize, style.bold)
                                                       : PlainTextSpans(text, style.color, baseSize, style.bold);
    const Measurer m{font, spans};
    std::vector<Atom> atoms = BuildAtoms(font, spans, layout.missingGlyphs);
    for (Atom& a : atoms) a.width = a.kind == Kind::Newline ? 0 : m.Width(a.face, a.span, a.text);

    const int outline = std::clamp(style.outline, 0, baseSize);
    // The outline takes room on both sides: a 200 pixel box with outline 3 leaves 194 for glyphs.
    // INT_MAX stands for no limit, so just newlines end lines then.
    const int wrapWidth = style.wrap && style.boxWidth > 0 ? std::max(1, style.boxWidth - 2 * outline) : INT_MAX;
    LineBuilder lb{m, wrapWidth};
    for (size_t i = 0; i < atoms.size();) {
        if (atoms[i].kind == Kind::Newline) {
            lb.NewLine();
            ++i;
            continue;
        }
        // A segment runs to the next break opportunity or line break.
        size_t j = i + 1;
        while (j < atoms.size() && !atoms[j].breakBefore && atoms[j].kind != Kind::Newline) ++j;
        int segWidth = 0, trailing = 0;
        for (size_t k = i; k < j; ++k) {
            segWidth += atoms[k].width;
            // Width of the spaces that end the segment, reset by any other atom. They do not count
            // for fitting: on a line of 60, a word of 40 plus a space of 10 still fits a width of
            // 100.
            trailing = atoms[k].kind == Kind::Space ? trailing + atoms[k].width : 0;
        }
        if (lb.lineWidth + segWidth - trailing <= wrapWidth) {
            for (size_t k = i; k < j; ++k) lb.Add(std::move(atoms[k]));
        } else {
            // A segment that fits a line of its own moves down whole. A wider one starts on the
            // current line and AddSplitting breaks it up from there.
            if (!lb.lines.back().empty() && segWidth - trailing <= wrapWidth) lb.NewLine();
            for (size_t k = i; k < j; ++k) lb.AddSplitting(std::move(atoms[k]));
        }
        i = j;
    }

    // Line metrics and runs.
    TTF_Font* baseTtf = font.Face(0, style.bold).At(baseSize, font.SyntheticBold(0, style.bold));
    const int baseAscent = baseTtf ? TTF_FontAscent(baseTtf) : baseSize;
    const int baseSkip = baseTtf ? TTF_FontLineSkip(baseTtf) : baseSize;
    int y = 0;
    // Trailing spaces go before the metrics are taken, so a large space at the end adds neither
    // width nor height.
    for (auto& atomsOfLine : lb.lines) {
        while (!atomsOfLine.empty() && atomsOfLine.back().kind == Kind::Space) atomsOfLine.pop_back();
        TextLine line;
        int ascent = 0, skip = 0;
        for (const Atom& a : atomsOfLine) {
            TTF_Font* f = m.Ttf(a.face, a.span);
            if (!f) continue;
            ascent = std::max(ascent, TTF_FontAscent(f));
            skip = std::max(skip, TTF_FontLineSkip(f));
        }
        // An empty line, or one whose fonts did not open, takes the base font's metrics, so blank
        // lines keep their height.
        if (skip == 0) {
            ascent = baseAscent;
            skip = baseSkip;
        }
        line.baseline = ascent;
        // Spacing scales the height but not the baseline, so the extra room falls below the text:
        // a skip of 40 at 1.5 gives 60. The minimum of 1 holds even for zero or negative spacing.
        line.height = std::max(1, static_cast<int>(std::lround(skip * style.lineSpacing)));
        for (const Atom& a : atomsOfLine) {
            const TextSpan& s = spans[a.span];
            const int size = std::clamp(s.size, 1, kMaxPixelSize);
            if (!line.runs.empty()) {
                TextRun& r = line.runs.back();
                // Compares style rather than span index, so words and the spaces between them
                // become one run and are drawn in one call.
                if (r.face == a.face && r.size == size && r.bold == s.bold && r.color == s.color) {
                    r.utf8 += EncodeUtf8(a.text);
                    continue;
                }
            }
            TextRun r;
            r.utf8 = EncodeUtf8(a.text);
            r.face = a.face;
            r.size = size;
            r.bold = s.bold;
            r.color = s.color;
            line.runs.push_back(std::move(r));
        }
        int x = 0;
        for (TextRun& r : line.runs) {
            TTF_Font* f = font.Face(r.face, r.bold).At(r.size, font.SyntheticBold(r.face, r.bold));
            int w = 0, h = 0;
            // Runs are measured again because joined text need not be as wide as the sum of its
            // atoms. This width, not the one used for wrapping, decides alignment.
            if (f) TTF_SizeUTF8(f, r.utf8.c_str(), &w, &h);
            r.x = x;
            r.width = w;
            // Puts differing sizes on a common baseline: with the baseline at 40, a face with
            // ascent 30 starts at 10.
            r.top = line.baseline - (f ? TTF_FontAscent(f) : 0);
            x += w;
        }
        line.width = x;
        line.top = y;
        y += line.height;
        layout.contentWidth = std::max(layout.contentWidth, line.width);
        layout.lines.push_back(std::move(line));
    }
    // LineBuilder holds a line even for empty text, which should have none. A lone "\n" does
    // produce an atom and keeps its two lines.
    if (atoms.empty()) layout.lines.clear();
    layout.contentHeight = y;
    if (layout.lines.empty()) layout.contentHeight = 0;
    // An outline reaches `outline` pixels beyond the glyphs on every side.
    layout.outline = outline;
    layout.outlineColor = style.outlineColor;
    if (outline > 0 && !layout.lines.empty()) {
        layout.contentWidth += 2 * outline;
        layout.contentHeight += 2 * outline;
        for (TextLine& line : layout.lines) line.top += outline;
    }

    layout.imageWidth = style.boxWidth > 0 ? style.boxWidth : layout.contentWidth;
    layout.imageHeight = style.boxHeight > 0 ? style.boxHeight : layout.contentHeight;
    // Content taller than the box gives a negative offset: 120 in a box of 100 starts at -10 when
    // centred and at -20 when aligned to the bottom.
    int offsetY = 0;
    if (style.vertical == VerticalAlign::Middle) offsetY = (layout.imageHeight - layout.contentHeight) / 2;
    else if (style.vertical == VerticalAlign::Bottom) offsetY = layout.imageHeight - layout.contentHeight;
    for (TextLine& line : layout.lines) {
        // Alignment places the outlined line, then x steps inward to the glyphs. For a width of
        // 100, outline 2 and an image of 200, outer is 104 and x is 48 + 2 = 50.
        const int outer = line.width + 2 * outline;
        line.x = outline;
        if (style.horizontal == HorizontalAlign::Center) line.x = (layout.imageWidth - outer) / 2 + outline;
        else if (style.horizontal == HorizontalAlign::Right) line.x = layout.imageWidth - outer + outline;
        line.top += offsetY;
        // Runs were relative to their line until now, so this must follow the last change to
        // line.x and line.top, and happen just once.
        for (TextRun& r : line.runs) {
            r.x += line.x;
            r.top += line.top;
        }
    }
    return layout;
}

}  // namespace engine
