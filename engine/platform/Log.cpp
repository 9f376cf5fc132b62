/*
 * Sends log lines to one process-wide sink, or to stderr when none is set. A mutex guards the
 * sink, which Write copies out before calling. LogCapture installs itself as the sink, stores
 * lines under its own mutex and puts the earlier sink back when destroyed, so nested captures must
 * end in reverse order.
 */
#include "engine/platform/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

std::string LogFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n));
        // The extra byte is the string's own terminator. If measuring fails, the raw format is
        // returned instead.
        std::vsnprintf(out.data(), out.size() + 1, format, again);
    }
    va_end(again);
    return n < 0 ? std::string(format) : out;
}

void Log::StderrSink(LogLevel level, std::string_view text) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

void Log::Write(LogLevel level, std::string_view text) {
    Sink sink;
    {
        // Held only for the copy, so a sink may itself log or call SetSink without deadlock.
        std::lock_guard lock(SinkMutex());
        sink = CurrentSink();
    }
    if (sink) sink(level, text);
    else StderrSink(level, text);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture(bool forward) : forward_(forward) {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        {
            std::lock_guard lock(mutex_);
            lines_.push_back({level, std::string(text)});
        }
        // Forwarded after the lock is released, so the earlier sink can read this capture.
        if (forward_) {
            if (previous_) previous_(level, text);
            else Log::StderrSink(level, text);
        }
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

size_t LogCapture::Count(std::string_view part, const LogLevel* level) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    // An empty part matches every line of the wanted level.
    for (const auto& l : lines_)
        if ((!level || l.level == *level) && l.text.find(part) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Empty() const {
    std::lock_guard lock(mutex_);
    return lines_.empty();
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
