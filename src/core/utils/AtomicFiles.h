#pragma once
// Files replaced whole: written beside their place and renamed into it.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace Quillfen::Utilities {

class AtomicFiles {
public:
    // Writes a temporary file beside `path`, flushes it and renames it into place, so the file
    // holds either its old or its new content. False and a log line on failure.
    static bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    static bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text);
    // The same without the log line: the reason goes to `error`.
    static bool TryWriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& error);
};

}  // namespace Quillfen::Utilities
