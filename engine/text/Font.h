#pragma once
// Font faces (one font file) and fonts (an ordered list of faces, chosen per
// text run because SDL2_ttf has no fallback of its own).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// One face of a font file (a .ttf/.otf, or one face of a .ttc collection).
// The file bytes stay in memory; SDL2_ttf instances are opened per pixel size
// on demand and kept until the face is destroyed.
class FontFace {
public:
    // nullptr (and a log line) when the file is missing or is not a font.
    static std::shared_ptr<FontFace> FromFile(const std::string& path, int faceIndex = 0);
    // Loads a font shipped inside a content bundle. `name` is for logs.
    static std::shared_ptr<FontFace> FromMemory(std::vector<uint8_t> bytes, std::string name, int faceIndex = 0);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& Name() const { return name_; }
    // The family the font file names itself ("Noto Sans", "WenQuanYi Micro Hei"); "" when
    // the file has none.
    std::string FamilyName() const;
    // True when the face has a real glyph (not the missing-glyph box) for cp.
    bool HasGlyph(char32_t cp) const;
    // The code points of `utf8` without a glyph here; whitespace and control
    // characters are not checked.
    std::vector<char32_t> MissingGlyphs(std::string_view utf8) const;

    // An SDL2_ttf instance at `pixelSize`; `syntheticBold` applies TTF_STYLE_BOLD,
    // `outline` (pixels) makes it draw glyph outlines. nullptr when the size
    // cannot be opened.
    TTF_Font* At(int pixelSize, bool syntheticBold = false, int outline = 0) const;

private:
    FontFace(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string name, int faceIndex);
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    std::string name_;
    int faceIndex_ = 0;
    mutable std::map<std::tuple<int, bool, int>, TTF_Font*> sizes_;
};

// An ordered list of faces. Each text run uses the first face that has its
// glyphs (Latin first, a CJK face after it, ...). A face may have a bold
// partner; without one, bold is synthesised.
class Font {
public:
    struct Entry {
        std::shared_ptr<FontFace> regular;
        std::shared_ptr<FontFace> bold;  // may be null
    };

    explicit Font(std::vector<Entry> faces);
    static std::shared_ptr<Font> Single(std::shared_ptr<FontFace> face, std::shared_ptr<FontFace> bold = nullptr);
    // Noto Sans (or DejaVu Sans) for Latin, Vietnamese and Cyrillic, then
    // WenQuanYi Micro Hei for Chinese, Japanese and Korean. nullptr when no
    // Latin face can be found. Shared: later calls return the same object
    // while it is alive.
    static std::shared_ptr<Font> SystemDefault();

    const std::vector<Entry>& Faces() const { return faces_; }
    // Unique per Font object for the lifetime of the process (cache keys).
    uint64_t Id() const { return id_; }

    // Index of the face to use for cp, preferring `previous` (the face of the
    // run so far) for characters that fit any script: spaces, digits,
    // punctuation, combining marks. Falls back to face 0 when none has it.
    int PickFace(char32_t cp, int previous) const;
    const FontFace& Face(int index, bool bold) const;
    bool SyntheticBold(int index, bool bold) const { return bold && !faces_[index].bold; }

private:
    std::vector<Entry> faces_;
    uint64_t id_;
};

// Finds font files on the machine: a list of known paths first, then fontconfig.
namespace FontLocator {
// The first existing path of `candidates`, else `fc-match <pattern>`'s file, else "".
std::string Find(const std::vector<std::string>& candidates, const std::string& fcPattern);
std::string LatinRegular();
std::string LatinBold();
std::string Cjk();
}  // namespace FontLocator

// Character classes used by face choice and line breaking.
bool IsCjkCodePoint(char32_t cp);   // Han, kana, Hangul, CJK symbols, full-width forms
bool IsCombiningMark(char32_t cp);  // attaches to the previous character
bool IsScriptNeutral(char32_t cp);  // space, digit, ASCII punctuation, combining mark

}  // namespace engine
