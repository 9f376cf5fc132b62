/*
 * Writes whole lines to stderr under a lock unless an atomic flag silences them, and cleans
 * outside text for such lines.
 */
#include "ServerLog.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace mwserver {
namespace {
std::atomic<bool> quietLog{false};
}

void SetLogQuiet(bool quiet) { quietLog = quiet; }

std::string LogSafe(std::string_view text, size_t max) {
    std::string out;
    for (const char c : text.substr(0, max)) out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    return out;
}

void LogLine(std::string_view line) {
    if (quietLog) return;
    static std::mutex mutex;
    std::string text = "[marrowick-server] ";
    text.append(line);
    text.push_back('\n');
    std::lock_guard lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
}
}  // namespace mwserver
