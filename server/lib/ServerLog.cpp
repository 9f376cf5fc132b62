#include "ServerLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace mwserver {
void LogLine(std::string_view line) {
    static std::mutex mutex;
    std::string text = "[marrowick-server] ";
    text.append(line);
    text.push_back('\n');
    std::lock_guard lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
}
}  // namespace mwserver
