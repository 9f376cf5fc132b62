/*
 * Loads font files into memory, opens SDL_ttf instances from those bytes per size and style, and
 * chooses a face for each code point. Loading ends in FontFace::FromMemory, which takes one
 * TTF_Init reference that the face's destructor gives back. Glyph checks go through FontFace::At
 * like drawing does, so both share the map of open instances. Font::PickFace builds on those
 * checks and on the character classes at the end, while FontLocator supplies the paths for
 * Font::SystemDefault.
 */
#include "engine/text/Font.h"

#include "engine/text/TextLog.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/text/Utf8.h"

namespace engine {

using text_detail::LogFormat;

namespace {

// A face covers the same code points at every size, so one small instance answers all glyph
// checks. It sits in sizes_ under (16, false, 0), which a plain 16-pixel request reuses.
constexpr int kProbeSize = 16;  // size of the instance used for glyph checks

// Atomic, so fonts built on different threads still get distinct ids. Counting starts at 1.
std::atomic<uint64_t> g_nextFontId{1};

// SDL_ttf counts its initialisations, so each success here must be matched by exactly one
// TTF_Quit.
bool AcquireTtf() {
    if (TTF_Init() != 0) {
        Log::Error(LogFormat("[Text] TTF_Init failed: %s", TTF_GetError()));
        return false;
    }
    return true;
}

}  // namespace

// Takes over the TTF_Init reference already acquired by the caller, since the destructor calls
// TTF_Quit unconditionally.
FontFace::FontFace(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string name, int faceIndex)
    : bytes_(std::move(bytes)), name_(std::move(name)), faceIndex_(faceIndex) {}

FontFace::~FontFace() {
    // Instances must be closed before TTF_Quit shuts the library down, and while bytes_, from
    // which they read, still exists.
    for (auto& [key, font] : sizes_) TTF_CloseFont(font);
    sizes_.clear();
    TTF_Quit();  // balances the TTF_Init done when the face was made
}

std::shared_ptr<FontFace> FontFace::FromFile(const std::string& path, int faceIndex) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(LogFormat("[Text] Cannot open font file %s", path.c_str()));
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromMemory(std::move(bytes), path, faceIndex);
}

// The empty check comes before AcquireTtf, so that early return owes no TTF_Quit. Once the face
// exists, its destructor settles the reference, including when the probe below fails.
std::shared_ptr<FontFace> FontFace::FromMemory(std::vector<uint8_t> bytes, std::string name, int faceIndex) {
    if (bytes.empty()) {
        Log::Error(LogFormat("[Text] Font %s is empty", name.c_str()));
        return nullptr;
    }
    if (!AcquireTtf()) return nullptr;
    auto data = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    std::shared_ptr<FontFace> face(new FontFace(std::move(data), std::move(name), faceIndex));
    // Open one instance now so a damaged file is refused here, not at draw time.
    if (!face->At(kProbeSize)) {
        // The name has been moved into the face by now, so the message reads it from there.
        Log::Error(LogFormat("[Text] Font %s cannot be read: %s", face->name_.c_str(), TTF_GetError()));
        return nullptr;
    }
    return face;
}

// Instances are cached by (pixelSize, syntheticBold, outline) and stay owned by the face, so
// callers must not close them. A style changed on a returned instance would show up for every
// later user of the same key. Failures are not cached and are tried again on the next call.
TTF_Font* FontFace::At(int pixelSize, bool syntheticBold, int outline) const {
    if (pixelSize <= 0 || outline < 0) return nullptr;
    const auto key = std::make_tuple(pixelSize, syntheticBold, outline);
    auto it = sizes_.find(key);
    if (it != sizes_.end()) return it->second;
    // The stream reads bytes_ in place without copying, and SDL_ttf keeps reading from it as
    // glyphs are loaded.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_->data(), static_cast<int>(bytes_->size()));
    if (!rw) return nullptr;
    // The argument 1 hands the stream to SDL_ttf, which closes it with the font or when opening
    // fails.
    TTF_Font* font = TTF_OpenFontIndexRW(rw, 1, pixelSize, faceIndex_);
    if (!font) return nullptr;
    if (syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    sizes_.emplace(key, font);
    return font;
}

std::string FontFace::FamilyName() const {
    TTF_Font* font = At(kProbeSize);
    const char* family = font ? TTF_FontFaceFamilyName(font) : nullptr;
    return family ? family : "";
}

bool FontFace::HasGlyph(char32_t cp) const {
    TTF_Font* font = At(kProbeSize);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)) != 0;
}

std::vector<char32_t> FontFace::MissingGlyphs(std::string_view utf8) const {
    std::vector<char32_t> missing;
    // A missing code point that occurs twice in the text is listed twice.
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (cp < 0x20 || cp == U' ' || cp == 0x7F) continue;
        if (!HasGlyph(cp)) missing.push_back(cp);
    }
    return missing;
}

Font::Font(std::vector<Entry> faces) : faces_(std::move(faces)), id_(g_nextFontId++) {
    // Later code dereferences regular without a check, so entries lacking it are dropped. Indices
    // refer to the filtered list: from {A, none, B}, B becomes face 1.
    std::erase_if(faces_, [](const Entry& e) { return !e.regular; });
}

std::shared_ptr<Font> Font::Single(std::shared_ptr<FontFace> face, std::shared_ptr<FontFace> bold) {
    if (!face) return nullptr;
    return std::make_shared<Font>(std::vector<Entry>{{std::move(face), std::move(bold)}});
}

std::shared_ptr<Font> Font::SystemDefault() {
    // The weak pointer does not keep the font alive: after the last user releases it, the next
    // call loads the files again.
    static std::weak_ptr<Font> shared;
    if (auto font = shared.lock()) return font;
    std::vector<Entry> entries;
    const std::string latin = FontLocator::LatinRegular();
    auto regular = latin.empty() ? nullptr : FontFace::FromFile(latin);
    if (!regular) {
        Log::Error(LogFormat("[Text] No Latin font found on this machine"));
        return nullptr;
    }
    const std::string latinBold = FontLocator::LatinBold();
    entries.push_back({regular, latinBold.empty() ? nullptr : FontFace::FromFile(latinBold)});
    const std::string cjk = FontLocator::Cjk();
    if (auto face = cjk.empty() ? nullptr : FontFace::FromFile(cjk)) {
        entries.push_back({face, nullptr});
    } else {
        Log::Warning(LogFormat("[Text] No CJK font found; Chinese, Japanese and Korean will show boxes"));
    }
    auto font = std::make_shared<Font>(std::move(entries));
    shared = font;
    return font;
}

int Font::PickFace(char32_t cp, int previous) const {
    if (faces_.empty()) return 0;
    // With Latin as face 0 and CJK as face 1, a '5' after a Chinese character stays on face 1 if
    // that face has the digit, which avoids splitting the run. An 'A' is not neutral and is
    // searched for from face 0.
    if (previous >= 0 && previous < static_cast<int>(faces_.size()) && IsScriptNeutral(cp) &&
        faces_[previous].regular->HasGlyph(cp)) {
        return previous;
    }
    for (size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i].regular->HasGlyph(cp)) return static_cast<int>(i);
    }
    // No face has the glyph, so a valid previous face is kept and the run stays whole; otherwise
    // face 0 is used.
    return previous >= 0 && previous < static_cast<int>(faces_.size()) ? previous : 0;
}

// The index must be valid for faces_. When bold is wanted but has no partner, this returns the
// regular face and SyntheticBold reports true for the same arguments.
const FontFace& Font::Face(int index, bool bold) const {
    const Entry& e = faces_[index];
    return bold && e.bold ? *e.bold : *e.regular;
}

namespace FontLocator {

namespace {

// The pattern is placed between single quotes in a shell command, so a quote character would end
// the quoting. Only the listed characters pass.
bool SafePattern(const std::string& p) {
    if (p.empty()) return false;
    for (unsigned char c : p) {
        if (!(std::isalnum(c) || c == ' ' || c == ':' || c == '=' || c == '-' || c == '_' || c == '.' || c == ','))
            return false;
    }
    return true;
}

std::string FcMatch(const std::string& pattern) {
    if (!SafePattern(pattern)) return {};
    const std::string cmd = "fc-match -f '%{file}' '" + pattern + "' 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    std::error_code ec;
    // fc-match names its closest font even when the requested family is absent, so the file may
    // belong to another family. Output that is not an existing file becomes "".
    return !out.empty() && std::filesystem::is_regular_file(out, ec) ? out : std::string{};
}

}  // namespace

std::string Find(const std::vector<std::string>& candidates, const std::string& fcPattern) {
    std::error_code ec;
    for (const auto& path : candidates) {
        // The error_code overload makes an unreadable path count as absent instead of throwing.
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return FcMatch(fcPattern);
}

std::string LatinRegular() {
    return Find(
        {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        "Noto Sans:style=Regular");
}

std::string LatinBold() {
    return Find(
        {"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
        "Noto Sans:style=Bold");
}

std::string Cjk() {
    return Find({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc"},
                "WenQuanYi Micro Hei");
}

}  // namespace FontLocator

// The ranges leave gaps: U+4E2D is inside the unified ideographs, while U+4DC0 falls between two
// ranges and gives false.
bool IsCjkCodePoint(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||  // Hangul Jamo
           (c >= 0x2E80 && c <= 0x2FDF) ||  // radicals
           (c >= 0x3000 && c <= 0x303F) ||  // CJK symbols and punctuation
           (c >= 0x3040 && c <= 0x30FF) ||  // hiragana, katakana
           (c >= 0x3100 && c <= 0x31FF) ||  // bopomofo, compatibility jamo, katakana ext.
           (c >= 0x3200 && c <= 0x4DBF) ||  // enclosed, compatibility, ext. A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // unified ideographs
           (c >= 0xA960 && c <= 0xA97F) ||  // Hangul Jamo ext. A
           (c >= 0xAC00 && c <= 0xD7FF) ||  // Hangul syllables, Jamo ext. B
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||  // half-width and full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

// U+3099 and U+309A, the combining kana voicing marks, also satisfy IsCjkCodePoint, so the order
// of the two tests matters to a caller using both.
bool IsCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) ||
           c == 0x3099 || c == 0x309A;
}

bool IsScriptNeutral(char32_t c) {
    if (IsCombiningMark(c)) return true;
    // Below 0x80 everything except letters is neutral, so '7' is and 'A' is not.
    if (c < 0x80) return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    return c == 0xA0 || (c >= 0x2000 && c <= 0x206F);  // no-break space, general punctuation
}

}  // namespace engine
