#pragma once
// printf-style formatting for this module's log lines (engine::Log takes text).
#include <cstdio>
#include <string>

#include "engine/platform/Log.h"

namespace engine::audio_detail {

template <typename... Args>
std::string LogFormat(const char* format, Args... args) {
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0) return format;
    std::string out(static_cast<size_t>(n), '\0');
    std::snprintf(out.data(), out.size() + 1, format, args...);
    return out;
}

}  // namespace engine::audio_detail
