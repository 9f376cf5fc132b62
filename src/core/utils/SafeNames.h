#pragma once
// The one safe-name rule for item names that become file names.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Quillfen::Utilities {

class SafeNames {
public:
    // The file base name (no extension) for an item name or key: ordinary names stay as they
    // are ("alarm_clock"); empty or dot-only names, path separators, control characters,
    // invalid UTF-8 and names over MAX_FILE_NAME_BYTES give nullopt and a log line.
    static constexpr size_t MAX_FILE_NAME_BYTES = 128;
    static std::optional<std::string> SafeFileName(std::string_view itemName);
};

}  // namespace Quillfen::Utilities
