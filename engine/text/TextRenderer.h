#pragma once
// Renders laid-out text into CPU images, with a cache so unchanged labels
// cost a lookup per frame.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/text/TextImage.h"
#include "engine/text/TextLayout.h"

namespace engine {

struct TextSize {
    int width = 0;
    int height = 0;
};

class TextRenderer {
public:
    // The cache keeps at most `cacheBytes` of pixels, dropping the least
    // recently used images first.
    explicit TextRenderer(size_t cacheBytes = 32u << 20);

    // The image of `text` (see TextImage for the pixel layout). Same text and
    // style give the same image object until it is evicted. Never null: an
    // empty text or a missing font gives an empty image.
    std::shared_ptr<const TextImage> Render(std::string_view text, const TextStyle& style);
    // Draws without the cache.
    static TextImage RenderLayout(const TextLayout& layout, const Font& font);

    // Size of the text laid out in style.boxWidth (wrapped when set), without
    // the box height: what a speech bubble needs to fit its text.
    static TextSize Measure(std::string_view text, const TextStyle& style);
    // Width of the text on one line (no wrapping) and its height there.
    static TextSize PreferredSize(std::string_view text, const TextStyle& style);

    struct Stats {
        uint64_t hits = 0;
        uint64_t renders = 0;  // cache misses that drew an image
        size_t entries = 0;
        size_t bytes = 0;
    };
    Stats GetStats() const;
    void ClearCache();

private:
    struct Entry {
        std::string key;
        std::shared_ptr<const TextImage> image;
        size_t bytes = 0;
    };
    static std::string Key(std::string_view text, const TextStyle& style);
    void Evict();

    size_t capacity_;
    std::list<Entry> lru_;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    Stats stats_;
};

}  // namespace engine
