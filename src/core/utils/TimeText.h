#pragma once
// The millisecond time stamp and the countdown text.
#include <cstdint>
#include <string>

namespace Quillfen::Utilities {

class TimeText {
public:
    // Milliseconds since 1970-01-01 00:00:00 UTC, on the engine's wall clock.
    static int64_t GetTimeStamp();
    // "m:ss" below an hour, "h:mm:ss" from an hour.
    static std::string GetTimeString(double totalSeconds);
};

}  // namespace Quillfen::Utilities
