/*
 * Writes a file's full content under a temporary name and then renames it over the target. Both
 * WriteFileAtomic overloads end in TryWriteFileAtomic and add the log line to its error text.
 */
#include "core/utils/AtomicFiles.h"

#include <fstream>
#include <system_error>

#include "core/Logger.h"

namespace fs = std::filesystem;

namespace Quillfen::Utilities {

bool AtomicFiles::TryWriteFileAtomic(const fs::path& path, std::span<const uint8_t> bytes, std::string& error) {
    // A path such as "saves/" has no file name and would otherwise produce a temporary file called
    // "saves/.tmp".
    if (path.filename().empty()) {
        error = "cannot write " + path.string() + ": no file name";
        return false;
    }
    fs::path tmp = path;
    // Appends to the name, "a.dat" becoming "a.dat.tmp", so both files share a folder and the
    // rename needs no copy across file systems.
    tmp += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // Flushing here brings buffered write errors out before the stream is checked.
            out.flush();
        }
        if (!out) {
            error = "cannot write " + tmp.string();
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    }
    return true;
}

bool AtomicFiles::WriteFileAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
    std::string error;
    if (TryWriteFileAtomic(path, bytes, error)) return true;
    Logger::Error(error, Logger::TAG);
    return false;
}

bool AtomicFiles::WriteFileAtomic(const fs::path& path, std::string_view text) {
    return WriteFileAtomic(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace Quillfen::Utilities
