/*
 * Looks up and deletes files in the persistent data folder and builds packaged file paths, with
 * file system errors reported as false instead of thrown.
 */
#include "core/utils/SaveFiles.h"

#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

namespace Quillfen::Utilities {

bool SaveFiles::IsBlank(std::string_view s) {
    // Empty text counts as blank, so SaveFile's default directoryPath selects the persistent
    // folder.
    for (char ch : s)
        if (!std::isspace(static_cast<unsigned char>(ch))) return false;
    return true;
}

bool SaveFiles::IsSaveFileExist(std::string_view fileName) {
    std::error_code ec;
    return fs::is_regular_file(engine::Paths::PersistentDataPath() / std::string(fileName), ec);
}

bool SaveFiles::DeleteSaveFile(std::string_view fileName) {
    const fs::path path = engine::Paths::PersistentDataPath() / std::string(fileName);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    // remove can return false without an error when the file vanished after the check, hence the
    // two messages.
    if (!fs::remove(path, ec) || ec) {
        Logger::Error(ec ? ec.message() : "cannot delete " + path.string(), Logger::TAG);
        return false;
    }
    return true;
}

std::string SaveFiles::StreamingAssetPath(std::string_view dataPath) {
    return (engine::Paths::PackagedDataPath() / std::string(dataPath)).string();
}

}  // namespace Quillfen::Utilities
