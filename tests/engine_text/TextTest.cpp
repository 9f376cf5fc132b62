/*
 * Checks the text engine from UTF-8 decoding and tag parsing through font choice, layout and
 * measuring to finished pixels and the image cache. LayoutText turns a string and a TextStyle into
 * lines of runs, and each run names a face by its index in the font, so RenderLayout has to be
 * given a font with the same faces in the same order. Most tests share one system font, whose
 * exact metrics may differ between machines, so they largely compare sizes with each other or
 * within tolerances instead of against stored images.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/platform/Log.h"
#include "engine/text/Font.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRenderer.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {

// The function-local static loads the font on the first call, and later calls hand out the same
// shared object. A null result would be kept as well, since the load is not tried again.
std::shared_ptr<Font> DefaultFont() {
    static std::shared_ptr<Font> font = Font::SystemDefault();
    return font;
}

// Sets no box, so text laid out with this style breaks only at newlines until a test assigns
// boxWidth.
TextStyle Style(int size = 24) {
    TextStyle s;
    s.font = DefaultFont();
    s.size = size;
    return s;
}

struct Bounds {
    // The minimums start above any real coordinate and the maximums below, so the first pixel
    // found replaces all four. They change together, which is why Empty can look at maxX alone.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool Empty() const { return maxX < 0; }
};

// Both ends of the result are inclusive. Pixels with alpha 128 or less are passed over, so faint
// antialiased edges do not widen the box.
Bounds OpaqueBounds(const TextImage& img) {
    Bounds b;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.At(x, y).a > 128) {
                b.minX = std::min(b.minX, x);
                b.maxX = std::max(b.maxX, x);
                b.minY = std::min(b.minY, y);
                b.maxY = std::max(b.maxY, y);
            }
    return b;
}

}  // namespace

TEST(Font, SystemDefaultHasLatinThenCjkFace) {
    auto font = DefaultFont();
    ASSERT_TRUE(font);
    // The order matters beyond this test: the language test takes face index 1 to be the CJK face.
    ASSERT_EQ(font->Faces().size(), 2u);
    EXPECT_TRUE(font->Faces()[0].regular->HasGlyph(U'Ж'));
    EXPECT_FALSE(font->Faces()[0].regular->HasGlyph(U'中'));  // why the CJK face is needed
    EXPECT_TRUE(font->Faces()[1].regular->HasGlyph(U'中'));
    EXPECT_TRUE(font->Faces()[1].regular->HasGlyph(U'한'));
    // Neutral characters stay in the run's face; letters pick the face that has them.
    EXPECT_EQ(font->PickFace(U'中', 0), 1);
    EXPECT_EQ(font->PickFace(U'1', 1), 1);
    // A letter the Latin face has goes back to face 0 even in the middle of a CJK run, unlike the
    // digit above, which stays in face 1.
    EXPECT_EQ(font->PickFace(U'a', 1), 0);
    EXPECT_EQ(font->PickFace(U'\u0301', 0), 0);
}

TEST(Font, LoadsFromMemoryAndRefusesDamagedBytes) {
    std::ifstream in(FontLocator::LatinRegular(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the vector empty. Stopping here also keeps the
    // 64-byte slice further down within range.
    ASSERT_GT(bytes.size(), 1000u);
    auto face = FontFace::FromMemory(bytes, "bundle/SomeOtherFont.ttf");
    ASSERT_TRUE(face);
    EXPECT_TRUE(face->HasGlyph(U'é'));
    // The family comes from the file, whatever name it was stored under.
    EXPECT_TRUE(face->FamilyName() == "Noto Sans" || face->FamilyName() == "DejaVu Sans") << face->FamilyName();
    // Both Font::Single calls wrap the same face, so the face indices stored in the layout also
    // fit the font used for drawing.
    auto rendered = TextRenderer::RenderLayout(LayoutText("Abc", {.font = Font::Single(face)}), *Font::Single(face));
    EXPECT_FALSE(OpaqueBounds(rendered).Empty());

    // Keeps the true start of a font file but cuts off the glyph data, so the loader gets input
    // that looks right at first and then ends early.
    std::vector<uint8_t> damaged(bytes.begin(), bytes.begin() + 64);
    // Has to exist before the failing load, or the message would be logged with nothing listening.
    LogCapture log;
    EXPECT_EQ(FontFace::FromMemory(damaged, "damaged.ttf"), nullptr);
    EXPECT_EQ(log.Count("[Text] Font damaged.ttf cannot be read"), 1u);
    EXPECT_EQ(FontFace::FromMemory({}, "empty.ttf"), nullptr);
    EXPECT_EQ(FontFace::FromFile("/nonexistent/font.ttf"), nullptr);
}

// One real sentence per language the game ships.
TEST(Text, EveryLanguageRendersWithoutMissingGlyphs) {
    struct Case {
        const char* code;
        const char* text;
        // Whether at least one run must come from face 1; false means that no run may use it.
        bool cjk;
    };
    const Case cases[] = {
        {"EN", "Draw the thing the scene needs, quickly!", false},
        {"VN", "Hãy vẽ đồ vật mà cảnh này cần, thật nhanh!", false},
        // Vietnamese with combining marks instead of precomposed letters.
        {"VN", "Tie\u0302\u0301ng Vie\u0323\u0302t co\u0301 da\u0302\u0301u", false},
        {"FR", "Dessine l'objet dont la scène a besoin, à côté du château.", false},
        {"SP", "¡Dibuja el objeto que necesita la escena! ¿Qué será? Año, niño.", false},
        {"PT", "Desenhe o objeto de que a cena precisa: maçã, coração, pão.", false},
        {"DE", "Zeichne den Gegenstand, den die Szene braucht: Äpfel, Größe, Übung.", false},
        {"JP", "このシーンに必要なものを描いてください。東京は晴れです。", true},
        {"ZH", "请画出这个场景需要的东西，我们马上开始。", true},
        {"KO", "이 장면에 필요한 물건을 그려 주세요. 시작합니다!", true},
        {"RU", "Нарисуй предмет, который нужен этой сцене. Съешь же ещё!", false},
    };
    // Bold runs are looked up as separate faces, which could lack glyphs the regular ones have, so
    // all 11 sentences run twice.
    for (const bool bold : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.code) + (bold ? " bold" : ""));
            TextStyle style = Style();
            style.bold = bold;
            const TextLayout layout = LayoutText(c.text, style);
            EXPECT_TRUE(layout.missingGlyphs.empty())
                << "first missing U+" << std::hex << (layout.missingGlyphs.empty() ? 0 : layout.missingGlyphs[0]);
            // With no box width each sentence must stay on one line. The assertion also protects
            // the lines[0] access below.
            ASSERT_EQ(layout.lines.size(), 1u);
            bool usedCjkFace = false;
            for (const TextRun& run : layout.lines[0].runs) {
                const FontFace& face = DefaultFont()->Face(run.face, run.bold);
                // Asks the chosen face directly instead of relying on the layout's own
                // missingGlyphs list, so a run assigned to the wrong face is caught here.
                EXPECT_TRUE(face.MissingGlyphs(run.utf8).empty()) << run.utf8 << " in " << face.Name();
                usedCjkFace |= run.face == 1;
            }
            EXPECT_EQ(usedCjkFace, c.cjk);
            const TextImage img = TextRenderer::RenderLayout(layout, *DefaultFont());
            EXPECT_GT(img.width, 100);
            EXPECT_FALSE(OpaqueBounds(img).Empty());
        }
    // The check can fail: the Latin face alone lacks the Chinese glyphs.
    EXPECT_FALSE(DefaultFont()->Faces()[0].regular->MissingGlyphs("请画出东西").empty());
    // A font with a single face has nothing to fall back on, so the layout itself must report the
    // gap.
    EXPECT_FALSE(LayoutText("请画", {.font = Font::Single(DefaultFont()->Faces()[0].regular)}).missingGlyphs.empty());
}

TEST(RichText, ParsesTagsAndKeepsUnknownOnesLiteral) {
    // Eight hex digits carry alpha in the last pair: #00FF0080 gives 0, 255, 0 with alpha 0x80.
    // The six-digit #FF0000 comes out with alpha 255.
    const Color32 w{255, 255, 255, 255}, red{255, 0, 0, 255}, half{0, 255, 0, 0x80};
    // One expected span: a stretch of text with the style in force there. Outside any tag that is
    // the base passed to ParseRichText: white, size 20, not bold.
    struct Expect {
        std::string text;
        Color32 color;
        int size;
        bool bold;
    };
    struct Case {
        const char* input;
        std::vector<Expect> spans;
    };
    // Closing a tag restores the enclosing value, not the base: after the inner colour closes,
    // "out" is red again. A refused opening tag leaves its closing tag unmatched, so that stays
    // literal too, and the pieces form one span: "<size=0>x</size>" gives one, not three.
    const Case cases[] = {
        {"plain", {{"plain", w, 20, false}}},
        {"a<color=#FF0000>b</color>c", {{"a", w, 20, false}, {"b", red, 20, false}, {"c", w, 20, false}}},
        {"<color=#00FF0080>x</color>", {{"x", half, 20, false}}},
        {"<size=40>big<b>B</b></size>s", {{"big", w, 40, false}, {"B", w, 40, true}, {"s", w, 20, false}}},
        {"<color=#FF0000><color=#00FF0080>in</color>out</color>", {{"in", half, 20, false}, {"out", red, 20, false}}},
        // Not ours or malformed: literal text.
        {"<i>x</i>", {{"<i>x</i>", w, 20, false}}},
        {"<color=red>x", {{"<color=red>x", w, 20, false}}},
        {"<color=#FF00>x", {{"<color=#FF00>x", w, 20, false}}},
        {"<size=0>x</size>", {{"<size=0>x</size>", w, 20, false}}},
        {"a</b>", {{"a</b>", w, 20, false}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", w, 20, false}}},
        {"<b>unclosed", {{"unclosed", w, 20, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const auto spans = ParseRichText(c.input, w, 20, false);
        // Must stop the test on a mismatch, because the loop indexes c.spans by the parser's span
        // count.
        ASSERT_EQ(spans.size(), c.spans.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(EncodeUtf8(spans[i].text), c.spans[i].text);
            EXPECT_EQ(spans[i].color, c.spans[i].color);
            EXPECT_EQ(spans[i].size, c.spans[i].size);
            EXPECT_EQ(spans[i].bold, c.spans[i].bold);
        }
    }
    EXPECT_EQ(StripRichText("<b>Hi</b> <color=#112233>there</color>"), "Hi there");
}

// Both colours cover the same four letters, so they take equal widths and should meet at the
// middle of the image.
TEST(Text, RichTextColourReachesThePixels) {
    TextStyle s = Style(32);
    const TextImage img = TextRenderer::RenderLayout(
        LayoutText("<color=#FF0000>MMMM</color><color=#0000FF80>MMMM</color>", s), *s.font);
    ASSERT_GT(img.width, 0);
    int red = 0, blue = 0, other = 0, maxBlueAlpha = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Color32 p = img.At(x, y);
            // Nearly transparent pixels are skipped, since their colour hardly shows and clear
            // background would otherwise be counted as other.
            if (p.a < 16) continue;
            // The exact match works because edge coverage goes into alpha and leaves the colour
            // channels whole. If colour were multiplied by alpha, a half-covered red pixel would
            // hold about 128 and land in other.
            if (p.r == 255 && p.g == 0 && p.b == 0) {
                ++red;
                EXPECT_LT(x, img.width / 2 + 2);
            } else if (p.r == 0 && p.g == 0 && p.b == 255) {
                ++blue;
                EXPECT_GT(x, img.width / 2 - 2);
                // Edge pixels have lower alpha, so the maximum is what a fully covered pixel gets:
                // 255 scaled by 0x80 / 255, or 128.
                maxBlueAlpha = std::max<int>(maxBlueAlpha, p.a);
            } else ++other;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    EXPECT_EQ(other, 0);
    EXPECT_NEAR(maxBlueAlpha, 0x80, 1);  // the tag's alpha scales coverage
    // Without rich text the tags are drawn as characters, in the base colour.
    s.richText = false;
    // The two tags add 15 + 8 = 23 characters to the four letters, so the literal text is far more
    // than twice as wide.
    EXPECT_GT(TextRenderer::PreferredSize("<color=#FF0000>MMMM</color>", s).width,
              TextRenderer::PreferredSize("MMMM", s).width * 2);
}

TEST(Text, WrapsWordsInANarrowBox) {
    const std::string text = "The quick brown fox jumps over the lazy dog again and again";
    TextStyle s = Style();
    const TextLayout wide = LayoutText(text, s);
    ASSERT_EQ(wide.lines.size(), 1u);
    s.boxWidth = 150;
    const TextLayout narrow = LayoutText(text, s);
    EXPECT_GE(narrow.lines.size(), 4u);
    // The space at each break belongs to neither line. Adding one after every line must rebuild
    // the text plus one trailing space, which shows that no word was lost, repeated or reordered.
    std::string joined;
    for (const TextLine& line : narrow.lines) {
        EXPECT_LE(line.width, 150);
        ASSERT_FALSE(line.runs.empty());
        EXPECT_NE(line.runs.front().utf8.front(), ' ');  // breaks fall at spaces
        for (const TextRun& r : line.runs) joined += r.utf8;
        joined += ' ';
    }
    EXPECT_EQ(joined, text + " ");
    // Four or more lines must stand taller than three single ones.
    EXPECT_GT(narrow.contentHeight, wide.contentHeight * 3);
    // boxWidth is still 150 here, so the single line is due to the wrap flag alone.
    s.wrap = false;
    EXPECT_EQ(LayoutText(text, s).lines.size(), 1u);
}

TEST(Text, LineBreakCases) {
    TextStyle s = Style();
    // A box of 0 means no width limit. An empty lines list means the exact breaks depend on the
    // font, so just the general rules and a count of at least two are checked.
    struct Case {
        const char* text;
        int box;
        std::vector<std::string> lines;
    };
    // "\r\n" counts as one break, so the "\n" after it yields the blank line. At size 24 a
    // full-width character is about 24 pixels wide, so four fit in 100. Four also fit in 96, but
    // "。" would then start the second line, so "す" moves down with it.
    const Case cases[] = {
        {"one\ntwo", 0, {"one", "two"}},
        {"one\r\n\ntwo", 0, {"one", "", "two"}},
        // Chinese and Japanese break between any characters...
        {"请画出这个场景需要的东西", 100, {"请画出这", "个场景需", "要的东西"}},
        // ...but a closing mark never starts a line.
        {"東京です。", 96, {"東京で", "す。"}},
        // A word wider than the box is split between letters, never between a letter and its mark.
        {"Xe\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301", 60, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        s.boxWidth = c.box;
        const TextLayout layout = LayoutText(c.text, s);
        std::vector<std::string> lines;
        for (const TextLine& line : layout.lines) {
            std::string t;
            for (const TextRun& r : line.runs) t += r.utf8;
            lines.push_back(t);
            if (c.box > 0) {
                EXPECT_LE(line.width, c.box);
            }
            // The blank line decodes to nothing, and front() on an empty string is not allowed.
            if (!t.empty()) {
                EXPECT_FALSE(IsCombiningMark(DecodeUtf8(t).front()));
            }
        }
        if (!c.lines.empty()) EXPECT_EQ(lines, c.lines);
        else EXPECT_GE(lines.size(), 2u);
    }
}

// Measure respects boxWidth and wraps, while PreferredSize gives the unwrapped size of the same
// style.
TEST(Text, MeasuredSizeFollowsTheText) {
    TextStyle s = Style();
    const TextSize shortSize = TextRenderer::Measure("Hi", s);
    const TextSize longSize = TextRenderer::Measure("Hi there, friend", s);
    EXPECT_GT(shortSize.width, 0);
    EXPECT_GT(longSize.width, shortSize.width * 3);
    // The longer text has a comma reaching below the baseline, yet the height is equal: it follows
    // the line, not the ink of the glyphs.
    EXPECT_EQ(longSize.height, shortSize.height);
    // Doubling the size from 24 to 48 should about double the height; asking for 3/2 leaves room
    // for rounding and line spacing.
    EXPECT_GT(TextRenderer::Measure("<size=48>Hi</size>", s).height, shortSize.height * 3 / 2);
    EXPECT_GT(TextRenderer::Measure("Hi\nthere", s).height, shortSize.height * 3 / 2);
    // A bubble of limited width grows downward instead.
    s.boxWidth = 120;
    s.boxHeight = 500;  // ignored by Measure
    const TextSize wrapped = TextRenderer::Measure("Hi there, friend, how are you today?", s);
    EXPECT_LE(wrapped.width, 120);
    EXPECT_GT(wrapped.height, shortSize.height * 2);
    // The style still has boxWidth 120, so a result above 120 shows that the box was not applied.
    EXPECT_GT(TextRenderer::PreferredSize("Hi there, friend, how are you today?", s).width, 120);
    EXPECT_EQ(TextRenderer::Measure("", s).height, 0);
    // Bold text is wider.
    EXPECT_GT(TextRenderer::Measure("<b>Wide words</b>", Style()).width,
              TextRenderer::Measure("Wide words", Style()).width);
}

// Each case varies both axes at once, and separate switches check them, so a failure shows which
// axis is off.
TEST(Text, AlignmentPlacesTextInTheBox) {
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
    };
    const Case cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top},
        {HorizontalAlign::Center, VerticalAlign::Middle},
        {HorizontalAlign::Right, VerticalAlign::Bottom},
    };
    for (const Case& c : cases) {
        TextStyle s = Style();
        s.boxWidth = 300;
        s.boxHeight = 200;
        s.horizontal = c.h;
        s.vertical = c.v;
        const TextImage img = TextRenderer::RenderLayout(LayoutText("Mm", s), *s.font);
        // With both box sides set, the image takes the size of the box and not of the text, so the
        // pixel positions below can be read as positions in the box.
        ASSERT_EQ(img.width, 300);
        ASSERT_EQ(img.height, 200);
        const Bounds b = OpaqueBounds(img);
        ASSERT_FALSE(b.Empty());
        // Vertical checks use the centre of the ink because glyphs do not touch the top or bottom
        // of their line. The limits 40 and 160 lie equally far from the edges of the 200 pixel
        // box.
        const int cx = (b.minX + b.maxX) / 2, cy = (b.minY + b.maxY) / 2;
        switch (c.h) {
            case HorizontalAlign::Left: EXPECT_LT(b.minX, 10); break;
            // The middle of the 300 pixel box is 150; the tolerance absorbs the uneven blank
            // margins beside the glyphs.
            case HorizontalAlign::Center: EXPECT_NEAR(cx, 150, 6); break;
            case HorizontalAlign::Right: EXPECT_GT(b.maxX, 288); break;
        }
        switch (c.v) {
            case VerticalAlign::Top: EXPECT_LT(cy, 40); break;
            case VerticalAlign::Middle: EXPECT_NEAR(cy, 100, 10); break;
            case VerticalAlign::Bottom: EXPECT_GT(cy, 160); break;
        }
    }
}

TEST(TextRenderer, CacheReturnsTheSameImageUntilSomethingChanges) {
    TextRenderer renderer;
    TextStyle s = Style();
    auto first = renderer.Render("Score: 10", s);
    auto again = renderer.Render("Score: 10", s);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(renderer.GetStats().renders, 1u);
    EXPECT_EQ(renderer.GetStats().hits, 1u);

    TextStyle other = s;
    other.color = {255, 0, 0, 255};
    EXPECT_NE(renderer.Render("Score: 10", other).get(), first.get());
    other = s;
    other.horizontal = HorizontalAlign::Right;
    other.boxWidth = 400;
    EXPECT_NE(renderer.Render("Score: 10", other).get(), first.get());
    EXPECT_NE(renderer.Render("Score: 11", s).get(), first.get());
    // The first image, the red one, the right-aligned one and the new text make four; the repeated
    // call was a hit and added none.
    EXPECT_EQ(renderer.GetStats().renders, 4u);

    // A small cache drops the least recently used image.
    TextRenderer probe;
    // Measures what two such images cost, so the limit for the small cache fits whatever fonts are
    // installed.
    probe.Render("Score: 10", s);
    probe.Render("Score: 11", s);
    TextRenderer small(probe.GetStats().bytes + 1000);  // room for two images, not three
    auto a = small.Render("Score: 10", s);
    small.Render("Score: 11", s);
    // Without this call "Score: 10" would be the oldest entry and the next render would drop it
    // instead of "Score: 11".
    small.Render("Score: 10", s);  // touch a
    small.Render("Score: 12", s);  // evicts 11
    EXPECT_EQ(small.Render("Score: 10", s).get(), a.get());
    // Read after the lookup of "Score: 10", so the increase by one can come only from rendering
    // "Score: 11" again.
    const auto before = small.GetStats().renders;
    small.Render("Score: 11", s);
    EXPECT_EQ(small.GetStats().renders, before + 1);

    // No font: an empty image, not a crash.
    EXPECT_TRUE(renderer.Render("x", TextStyle{}).get()->Empty());
}

TEST(Utf8, MalformedBytesDecodeAsReplacement) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9"), U"aé");
    // The literal is split because a hex escape takes every hex digit that follows, and b is one:
    // "\xFFb" would be read as a single escape.
    EXPECT_EQ(DecodeUtf8("\xFF"
                         "b"),
              U"\uFFFDb");
    // The two bytes begin a three-byte sequence and together give one replacement character, not
    // one each.
    EXPECT_EQ(DecodeUtf8("\xE4\xB8"), U"\uFFFD");  // truncated
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD");  // overlong
    // The emoji lies beyond U+FFFF and needs four bytes, next to the three of the Chinese
    // character.
    EXPECT_EQ(EncodeUtf8(U"中😀"), "中😀");
    EXPECT_TRUE(LayoutText("\xFF\xFE", Style()).lines.size() == 1);
}

TEST(Text, OutlineSurroundsTheGlyphsInsideTheImage) {
    TextStyle s = Style(32);
    s.color = {255, 255, 255, 255};
    const TextImage plain = TextRenderer::RenderLayout(LayoutText("Hello", s), *s.font);
    s.outline = 3;
    s.outlineColor = {0, 0, 255, 255};
    const TextLayout layout = LayoutText("Hello", s);
    const TextImage outlined = TextRenderer::RenderLayout(layout, *s.font);
    // An outline of 3 is added on both sides, so each dimension grows by 2 * 3 = 6.
    EXPECT_EQ(outlined.width, plain.width + 6);
    EXPECT_EQ(outlined.height, plain.height + 6);
    int white = 0, blue = 0;
    for (int y = 0; y < outlined.height; ++y)
        for (int x = 0; x < outlined.width; ++x) {
            const Color32 p = outlined.At(x, y);
            // Softer pixels may blend fill, outline and background, so just the nearly opaque ones
            // are compared with the exact colours.
            if (p.a < 250) continue;
            if (p == Color32{255, 255, 255, 255}) ++white;
            if (p == Color32{0, 0, 255, 255}) ++blue;
        }
    EXPECT_GT(white, 50);  // the fill is drawn over the outline
    EXPECT_GT(blue, white / 2);
    // Wrapped outlined text stays inside its box.
    s.boxWidth = 120;
    const TextLayout wrapped = LayoutText("Hello there outlined words", s);
    EXPECT_GE(wrapped.lines.size(), 2u);
    // The outline reaches 3 pixels past the text on the right, so each line itself has to end by
    // 117.
    for (const TextLine& line : wrapped.lines) EXPECT_LE(line.x + line.width + s.outline, 120);
}
