/*
 * Hands both rules to the shared Utils helpers, so name checks and file replacement have one
 * implementation to change.
 */
#include "drawing/DrawingFiles.h"

#include "core/Utils.h"

namespace Marrowick::DrawingFiles {
using Quillfen::Utilities::Utils;

std::optional<std::string> SafeName(const std::string& itemName) { return Utils::SafeFileName(itemName); }

bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes) { return Utils::WriteFileAtomic(path, bytes); }

}  // namespace Marrowick::DrawingFiles
