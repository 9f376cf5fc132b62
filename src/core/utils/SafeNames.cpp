/*
 * Accepts an item name unchanged as a file name or refuses it with a logged reason; a name is not
 * altered to make it fit.
 */
#include "core/utils/SafeNames.h"

#include "core/Logger.h"
#include "engine/text/Utf8.h"

namespace Quillfen::Utilities {

std::optional<std::string> SafeNames::SafeFileName(std::string_view itemName) {
    auto refuse = [&](std::string_view why) -> std::optional<std::string> {
        // The cut at 64 bytes can split a multi-byte character, so the excerpt is decoded and
        // encoded again before logging.
        Logger::Error("no file name for item \"" + engine::EncodeUtf8(engine::DecodeUtf8(itemName.substr(0, 64))) +
                          "\": " + std::string(why),
                      Logger::TAG);
        return std::nullopt;
    };
    if (itemName.empty()) return refuse("empty");
    if (itemName.size() > MAX_FILE_NAME_BYTES) return refuse("too long");
    if (itemName.find_first_not_of('.') == std::string_view::npos) return refuse("dots only");
    for (char ch : itemName) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return refuse("control character");
        if (c == '/' || c == '\\' || c == ':') return refuse("path separator");
    }
    // A name that changes on the way through the decoder and back was not well-formed.
    if (engine::EncodeUtf8(engine::DecodeUtf8(itemName)) != itemName) return refuse("invalid UTF-8");
    return std::string(itemName);
}

}  // namespace Quillfen::Utilities
