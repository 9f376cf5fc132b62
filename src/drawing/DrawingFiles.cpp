#include "drawing/DrawingFiles.h"

#include "core/Logger.h"
#include "core/Utils.h"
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
    if (fs::is_regular_file(*path, ec)) return path;
    // The level list of earlier versions looked for the item key's form.
    const auto old = PicturePath(RoundInfo::ItemKey(itemName));
    if (!old || *old == *path || !fs::is_regular_file(*old, ec)) return std::nullopt;
    fs::rename(*old, *path, ec);
    if (ec) {
        Logger::Error("Could not move " + old->string() + " to " + path->string() + ": " + ec.message(), "[DrawingFiles]");
        return old;  // still read where it is
    }
    return path;
}

std::optional<fs::path> PointsPath(const std::string& itemName) {
    const auto safe = SafeName(RoundInfo::ItemKey(itemName));
    if (!safe) return std::nullopt;
    return engine::Paths::PersistentDataPath() / (*safe + ".points");
}

}  // namespace Marrowick::DrawingFiles
