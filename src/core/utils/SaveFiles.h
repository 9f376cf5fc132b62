#pragma once
// Binary save files in the persistent data folder, and packaged file locations.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Logger.h"
#include "core/utils/AtomicFiles.h"
#include "engine/platform/BinaryArchive.h"
#include "engine/platform/Paths.h"

namespace Quillfen::Utilities {

class SaveFiles {
public:
    static bool IsSaveFileExist(std::string_view fileName);
    // False when missing; failures are logged under "[Quillfen]".
    static bool DeleteSaveFile(std::string_view fileName);

    // Replaces the file with `data` through WriteFileAtomic: a failed write leaves the older
    // content whole. A blank directoryPath means the persistent data folder. Failures are logged
    // under "[Exception Catched]" and give false.
    template <class T>
    static bool SaveFile(const T& data, std::string_view fileName, std::string_view directoryPath = {}) {
        std::string error;
        try {
            const std::filesystem::path folder = IsBlank(directoryPath)
                                                     ? engine::Paths::PersistentDataPath()
                                                     : std::filesystem::path(std::string(directoryPath));
            const std::vector<uint8_t> bytes = engine::BinaryArchive::ToBytes(data);
            if (AtomicFiles::TryWriteFileAtomic(folder / std::string(fileName), bytes, error)) return true;
        } catch (const std::exception& e) {
            error = e.what();
        }
        Logger::Error(error, "[Exception Catched]");
        return false;
    }

    // Reads one object from the file in the persistent data folder. A missing file, damaged
    // content or another type throw (std::system_error, engine::BinaryFormatError).
    template <class T>
    static T LoadFile(std::string_view fileName) {
        return LoadFileFullPath<T>(engine::Paths::PersistentDataPath() / std::string(fileName));
    }
    template <class T>
    static T LoadFileFullPath(const std::filesystem::path& dataPath) {
        return engine::BinaryArchive::ReadFile<T>(dataPath);
    }
    // Bytes in the save-file form (packaged configuration copy).
    template <class T>
    static T ConvertByteArrayToSerializeObject(std::span<const uint8_t> bytes) {
        return engine::BinaryArchive::FromBytes<T>(bytes);
    }

    // Location of a packaged file, for the packaged-file readers (read with engine::WebRequest).
    static std::string StreamingAssetPath(std::string_view dataPath);

private:
    static bool IsBlank(std::string_view s);
};

}  // namespace Quillfen::Utilities
