/*
 * Passes engine log lines to the installed sink, or to stderr while there is none.
 */
#include "engine/core/CoreLog.h"

#include <cstdio>

namespace engine {
namespace {
// Built on first use, so static initialisers in other files can already log.
CoreLogSink& Sink() {
    static CoreLogSink sink;
    return sink;
}
}  // namespace

void SetCoreLogSink(CoreLogSink sink) { Sink() = std::move(sink); }

void CoreLog(CoreLogLevel level, std::string_view message) {
    if (auto& s = Sink()) {
        s(level, message);
        return;
    }
    const char* prefix = level == CoreLogLevel::Error     ? "[engine] error: "
                         : level == CoreLogLevel::Warning ? "[engine] warning: "
                                                          : "[engine] ";
    // The explicit length is needed because a string_view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

}  // namespace engine
