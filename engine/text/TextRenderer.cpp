/*
 * Draws laid-out text into RGBA images and keeps recent results. Render builds a key from the
 * style and text, returns the cached image on a match, and otherwise runs LayoutText and
 * RenderLayout and stores the outcome. The list lru_ owns the entries in order of use while index_
 * points into it by key, so both must change together, and stats_.bytes must follow each insertion
 * and removal. The measuring functions stop after layout and never touch the cache.
 */
#include "engine/text/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Composites a white-on-transparent SDL2_ttf surface tinted with `color`
// onto `image` at (x, y), "source over" with straight alpha.
void Composite(TextImage& image, SDL_Surface* glyphs, int x0, int y0, Color32 color) {
    SDL_Surface* src = glyphs;
    // The loop below takes coverage from the top byte of each pixel, which is alpha in this format
    // alone.
    if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
        src = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!src) return;
    }
    SDL_LockSurface(src);
    // Clips the surface to the image, in surface coordinates: at x0 = -5 drawing starts at column
    // 5, and at x0 = 90 in an image 100 wide it ends before column 10.
    const int xStart = std::max(0, -x0), yStart = std::max(0, -y0);
    const int xEnd = std::min(src->w, image.width - x0), yEnd = std::min(src->h, image.height - y0);
    for (int y = yStart; y < yEnd; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
        uint8_t* dst = &image.pixels[(static_cast<size_t>(y + y0) * image.width + x0) * 4];
        for (int x = xStart; x < xEnd; ++x) {
            const uint32_t coverage = row[x] >> 24;
            if (coverage == 0) continue;
            // Glyph coverage times colour alpha, each scaled to 0..1: 128 and 128 give about 0.25.
            const float sa = coverage * color.a / (255.0f * 255.0f);
            uint8_t* d = dst + x * 4;
            const float da = d[3] / 255.0f;
            const float oa = sa + da * (1 - sa);
            if (oa <= 0) continue;
            // Dividing by the resulting alpha keeps the colour straight. On an untouched pixel da
            // is 0 and oa equals sa, so the text colour comes through unchanged and edges do not
            // darken.
            auto mix = [&](uint8_t s, uint8_t dc) {
                return static_cast<uint8_t>(std::clamp((s * sa + dc * da * (1 - sa)) / oa + 0.5f, 0.0f, 255.0f));
            };
            d[0] = mix(color.r, d[0]);
            d[1] = mix(color.g, d[1]);
            d[2] = mix(color.b, d[2]);
            d[3] = static_cast<uint8_t>(std::clamp(oa * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
    SDL_UnlockSurface(src);
    if (src != glyphs) SDL_FreeSurface(src);
}

}  // namespace

TextRenderer::TextRenderer(size_t cacheBytes) : capacity_(cacheBytes) {}

TextImage TextRenderer::RenderLayout(const TextLayout& layout, const Font& font) {
    TextImage image;
    image.width = std::max(0, layout.imageWidth);
    image.height = std::max(0, layout.imageHeight);
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    if (image.Empty()) return image;
    for (const TextLine& line : layout.lines) {
        for (const TextRun& run : line.runs) {
            // Face indices refer to the font used for layout, so the same font must be passed
            // here; runs with an index past its faces are skipped.
            if (run.utf8.empty() || run.face >= static_cast<int>(font.Faces().size())) continue;
            TTF_Font* f = font.Face(run.face, run.bold).At(run.size, font.SyntheticBold(run.face, run.bold));
            if (!f) continue;
            // The outline goes first so that the run's own fill covers its inner part.
            if (layout.outline > 0) {
                // SDL2_ttf's outline surface is `outline` pixels larger on each side.
                TTF_Font* o =
                    font.Face(run.face, run.bold).At(run.size, font.SyntheticBold(run.face, run.bold), layout.outline);
                if (SDL_Surface* s = o ? TTF_RenderUTF8_Blended(o, run.utf8.c_str(), SDL_Color{255, 255, 255, 255})
                                       : nullptr) {
                    Composite(image, s, run.x - layout.outline, run.top - layout.outline, layout.outlineColor);
                    SDL_FreeSurface(s);
                }
            }
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) continue;  // e.g. a run of spaces only
            Composite(image, s, run.x, run.top, run.color);
            SDL_FreeSurface(s);
        }
    }
    return image;
}

// Any style field that affects the picture must be added here, or different styles would share one
// image. Fields are appended singly to keep padding bytes of TextStyle out of the key. They have
// fixed sizes and the text comes last, so no separator is needed.
std::string TextRenderer::Key(std::string_view text, const TextStyle& s) {
    std::string key;
    key.reserve(text.size() + 64);
    auto add = [&key](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    add(s.font ? s.font->Id() : uint64_t{0});
    add(s.size);
    add(s.color);
    add(s.bold);
    add(s.boxWidth);
    add(s.boxHeight);
    add(s.horizontal);
    add(s.vertical);
    add(s.wrap);
    add(s.richText);
    add(s.lineSpacing);
    add(s.outline);
    add(s.outlineColor);
    key.append(text);
    return key;
}

std::shared_ptr<const TextImage> TextRenderer::Render(std::string_view text, const TextStyle& style) {
    const std::string key = Key(text, style);
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the node without invalidating iterators, so the one in index_ stays
        // usable.
        lru_.splice(lru_.begin(), lru_, it->second);
        ++stats_.hits;
        return it->second->image;
    }
    auto image = std::make_shared<const TextImage>(style.font ? RenderLayout(LayoutText(text, style), *style.font)
                                                              : TextImage{});
    ++stats_.renders;
    // The key counts as well, so empty images also use up capacity. A 100 by 20 image costs 8000
    // bytes plus its key.
    Entry e{key, image, image->pixels.size() + key.size()};
    stats_.bytes += e.bytes;
    lru_.push_front(std::move(e));
    index_[key] = lru_.begin();
    Evict();
    return image;
}

void TextRenderer::Evict() {
    // The newest entry stays even when it alone exceeds the capacity.
    while (stats_.bytes > capacity_ && lru_.size() > 1) {
        stats_.bytes -= lru_.back().bytes;
        // The key lives in the entry itself, so the index has to be cleared before the entry is
        // popped.
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
    stats_.entries = lru_.size();
}

TextSize TextRenderer::Measure(std::string_view text, const TextStyle& style) {
    TextStyle s = style;
    s.boxHeight = 0;
    const TextLayout layout = LayoutText(text, s);
    return {layout.contentWidth, layout.contentHeight};
}

TextSize TextRenderer::PreferredSize(std::string_view text, const TextStyle& style) {
    // A zero box width switches wrapping off in LayoutText even when style.wrap is set.
    TextStyle s = style;
    s.boxWidth = 0;
    s.boxHeight = 0;
    return Measure(text, s);
}

TextRenderer::Stats TextRenderer::GetStats() const {
    Stats s = stats_;
    s.entries = lru_.size();
    return s;
}

// Hit and render counts carry on. Images still held by callers survive, since they are shared.
void TextRenderer::ClearCache() {
    lru_.clear();
    index_.clear();
    stats_.bytes = 0;
    stats_.entries = 0;
}

}  // namespace engine
