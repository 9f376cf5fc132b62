#pragma once
// The two file rules of the drawing store: an item name becomes a file name only through
// the one safe-name check, and a saved file replaces the old one atomically.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Marrowick::DrawingFiles {

// A file name made from an item name; none when the name cannot be one ("..", "/", empty...).
std::optional<std::string> SafeName(const std::string& itemName);
// Writes to a temporary file beside `path`, then renames it over `path`. False on failure
// (the old file is left as it was).
bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);

}  // namespace Marrowick::DrawingFiles
