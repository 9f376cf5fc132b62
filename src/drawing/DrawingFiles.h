#pragma once
// The file rules of the player's drawings, in one place for every reader and writer (the
// drawing screen, the drawing store, the level select, the replay): an item name becomes a
// file name only through the one safe-name check, and a saved file replaces the old one
// atomically.
//
//   picture  <persistent data>/<item name>.img    the item name as the level table spells it
//   strokes  <persistent data>/<item key>.points  the item key: lower case, trimmed, "_" for " "
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Texture2D;
}

namespace Marrowick::DrawingFiles {

// A file name made from an item name; none when the name cannot be one ("..", "/", empty...).
std::optional<std::string> SafeName(const std::string& itemName);
// Writes to a temporary file beside `path`, then renames it over `path`. False on failure
// (the old file is left as it was).
bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);

// Where the picture of an item is written; none for a name that cannot be a file name.
std::optional<std::filesystem::path> PicturePath(const std::string& itemName);
// The picture file to read: PicturePath, or a picture kept under an older form of the name
// (the item key: "light_bulb.img"), which is then moved to PicturePath. None when there is none.
std::optional<std::filesystem::path> FindPicture(const std::string& itemName);
// The stored picture of an item (FindPicture's file), kept while the file is unchanged: level
// buttons ask again on every showing. Null when there is none or it cannot be read.
std::shared_ptr<engine::Texture2D> LoadPicture(const std::string& itemName);
// Where the strokes of an item are written and read (the item key of the name).
std::optional<std::filesystem::path> PointsPath(const std::string& itemName);

}  // namespace Marrowick::DrawingFiles
