/*
 * Turns item names into file paths and finds and loads the stored pictures. The paths are built
 * from SafeName, so a refused name comes back as nullopt or null from the functions above it.
 * LoadPicture asks FindPicture for the file, which may rename it on the way, and decodes it only
 * when its write time differs from the cached one.
 */
#include "drawing/DrawingFiles.h"

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "core/Logger.h"
#include "core/Utils.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Paths.h"
#include "progress/RoundInfo.h"

namespace Marrowick::DrawingFiles {
namespace fs = std::filesystem;
using Quillfen::Utilities::Logger;
using Quillfen::Utilities::Utils;

std::optional<std::string> SafeName(const std::string& itemName) { return Utils::SafeFileName(itemName); }

bool WriteAtomic(const fs::path& path, std::string_view bytes) { return Utils::WriteFileAtomic(path, bytes); }

std::optional<fs::path> PicturePath(const std::string& itemName) {
    const auto safe = SafeName(itemName);
    if (!safe) return std::nullopt;
    return engine::Paths::PersistentDataPath() / (*safe + ".img");
}

std::optional<fs::path> FindPicture(const std::string& itemName) {
    const auto path = PicturePath(itemName);
    if (!path) return std::nullopt;
    std::error_code ec;
    // The current name wins, so an old-form file is left alone when both exist.
    if (fs::is_regular_file(*path, ec)) return path;
    // The level list of earlier versions looked for the item key's form.
    const auto old = PicturePath(RoundInfo::ItemKey(itemName));
    // A name already in key form gives the same path twice, and that one was just found missing.
    if (!old || *old == *path || !fs::is_regular_file(*old, ec)) return std::nullopt;
    fs::rename(*old, *path, ec);
    if (ec) {
        Logger::Error("Could not move " + old->string() + " to " + path->string() + ": " + ec.message(),
                      "[DrawingFiles]");
        return old;  // still read where it is
    }
    return path;
}

std::shared_ptr<engine::Texture2D> LoadPicture(const std::string& itemName) {
    struct Cached {
        std::filesystem::file_time_type written;
        std::shared_ptr<engine::Texture2D> texture;
    };
    static std::map<std::filesystem::path, Cached> cache;
    const auto found = FindPicture(itemName);
    if (!found) return nullptr;
    const std::filesystem::path& file = *found;
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(file, ec);
    if (ec) {
        // The file became unreadable after the lookup, so its cached picture is dropped too.
        cache.erase(file);
        return nullptr;
    }
    // Callers share one texture object while the write time matches. After a new save the times
    // differ, the entry is replaced below, and earlier holders keep the old picture.
    if (auto it = cache.find(file); it != cache.end() && it->second.written == written) return it->second.texture;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    if (!in.good() && !in.eof()) return nullptr;
    // A failed decode is not cached, so the next call tries the file again.
    if (!texture->LoadImage(bytes)) {
        Logger::Error("Drawing of " + itemName + " unreadable", "[DrawingFiles]");
        return nullptr;
    }
    cache[file] = {written, texture};
    return texture;
}

std::optional<fs::path> PointsPath(const std::string& itemName) {
    // "Light Bulb" and "light bulb" share the key "light_bulb" and so one strokes file, while
    // PicturePath takes the name as it is spelled.
    const auto safe = SafeName(RoundInfo::ItemKey(itemName));
    if (!safe) return std::nullopt;
    return engine::Paths::PersistentDataPath() / (*safe + ".points");
}

}  // namespace Marrowick::DrawingFiles
