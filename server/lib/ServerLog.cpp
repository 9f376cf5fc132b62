/*
 * Writes prefixed lines to stderr unless a process-wide switch mutes them.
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

void LogLine(std::string_view line) {
    if (quietLog) return;
    static std::mutex mutex;
    std::string text = "[marrowick-server] ";
    text.append(line);
    text.push_back('\n');
    // The lock keeps lines of different threads from mixing.
    std::lock_guard lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
}
}  // namespace mwserver
