#include "drawing/DrawingFiles.h"

#include <fstream>
#include <system_error>

namespace Marrowick::DrawingFiles {

std::optional<std::string> SafeName(const std::string& itemName) {
    if (itemName.empty() || itemName == "." || itemName == ".." || itemName.size() > 200) return std::nullopt;
    for (unsigned char c : itemName)
        if (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|' || c == 0x7F)
            return std::nullopt;
    if (itemName.find("..") != std::string::npos) return std::nullopt;
    return itemName;
}

bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace Marrowick::DrawingFiles
