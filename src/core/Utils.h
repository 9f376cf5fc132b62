#pragma once
// Static helpers: binary save files in the persistent data folder, stored date formats, a
// millisecond time stamp, the countdown text and Base64 text.
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Logger.h"
#include "engine/platform/BinaryArchive.h"
#include "engine/platform/Paths.h"

namespace Quillfen::Utilities {

// A local date and time (no time zone), millisecond resolution.
using DateTime = std::chrono::local_time<std::chrono::milliseconds>;
DateTime MakeDateTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0);
// The earliest representable value (0001-01-01 00:00:00); failed parses yield it.
DateTime MinDateTime();
// Local date and time of an instant, in the process's time zone.
DateTime ToLocalDateTime(std::chrono::system_clock::time_point instant);
// The engine's wall clock (engine::WallClock, which tests pin) as local time.
DateTime Now();

// Invalid Base64 text.
class FormatException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class Utils {
public:
    static constexpr const char* DATE_TIME_FORMAT = "MM/dd/yyyy HH:mm:ss";
    static constexpr const char* SHORT_DATE_FORMAT = "MM/dd/yyyy";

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
            const std::filesystem::path folder =
                IsBlank(directoryPath) ? engine::Paths::PersistentDataPath() : std::filesystem::path(std::string(directoryPath));
            const std::vector<uint8_t> bytes = engine::BinaryArchive::ToBytes(data);
            if (TryWriteFileAtomic(folder / std::string(fileName), bytes, error)) return true;
        } catch (const std::exception& e) {
            error = e.what();
        }
        Logger::Error(error, "[Exception Catched]");
        return false;
    }

    // The file base name (no extension) for an item name or key: ordinary names stay as they
    // are ("alarm_clock"); empty or dot-only names, path separators, control characters,
    // invalid UTF-8 and names over MAX_FILE_NAME_BYTES give nullopt and a log line.
    static constexpr size_t MAX_FILE_NAME_BYTES = 128;
    static std::optional<std::string> SafeFileName(std::string_view itemName);

    // Writes a temporary file beside `path`, flushes it and renames it into place, so the file
    // holds either its old or its new content. False and a log line on failure.
    static bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    static bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

    // Reads one object from the file in the persistent data folder. A missing file, damaged
    // content or another type throw (std::system_error, engine::BinaryFormatError).
    template <class T> static T LoadFile(std::string_view fileName) {
        return LoadFileFullPath<T>(engine::Paths::PersistentDataPath() / std::string(fileName));
    }
    template <class T> static T LoadFileFullPath(const std::filesystem::path& dataPath) {
        return engine::BinaryArchive::ReadFile<T>(dataPath);
    }
    // Bytes in the save-file form (packaged configuration copy).
    template <class T> static T ConvertByteArrayToSerializeObject(std::span<const uint8_t> bytes) {
        return engine::BinaryArchive::FromBytes<T>(bytes);
    }

    // Location of a packaged file, for the packaged-file readers (read with engine::WebRequest).
    static std::string StreamingAssetPath(std::string_view dataPath);

    // Milliseconds since 1970-01-01 00:00:00 UTC, on the engine's wall clock.
    static int64_t GetTimeStamp();
    // "m:ss" below an hour, "h:mm:ss" from an hour.
    static std::string GetTimeString(double totalSeconds);

    // Long "MM/dd/yyyy HH:mm:ss" and short "MM/dd/yyyy" forms with the current culture's
    // separators. Parsing is exact: the whole text must match.
    static std::string ConvertDateTimeToString(const DateTime& time);
    static bool TryParseDateTimeExact(std::string_view time, DateTime& result);
    static std::string ConvertDateTimeToShortDateString(const DateTime& time);
    static bool TryParseShortDateString(std::string_view time, DateTime& result);

    static std::string EncodeBase64(std::string_view content);
    // Throws FormatException on invalid Base64.
    static std::string DecodeBase64(std::string_view encodeStr);

    // Whole-text decimal integer within int, surrounding blanks allowed.
    static bool TryParseInt(std::string_view text, int& value);

private:
    static bool IsBlank(std::string_view s);
    static bool TryWriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& error);
};

}  // namespace Quillfen::Utilities
