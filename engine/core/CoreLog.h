#pragma once
// Minimal log slot for the engine core. The platform log plugs its sink in with
// SetCoreLogSink; without one, lines go to stderr.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class CoreLogLevel { Info, Warning, Error };

using CoreLogSink = std::function<void(CoreLogLevel, std::string_view)>;

// Replaces the sink; an empty function restores the stderr default.
void SetCoreLogSink(CoreLogSink sink);
void CoreLog(CoreLogLevel level, std::string_view message);
inline void CoreWarning(std::string_view m) { CoreLog(CoreLogLevel::Warning, m); }
inline void CoreError(std::string_view m) { CoreLog(CoreLogLevel::Error, m); }

}  // namespace engine
