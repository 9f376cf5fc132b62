#pragma once
// Levelled logging with a replaceable sink. The default sink writes to stderr.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// printf-style text for log lines; the compiler checks the arguments against the format.
std::string LogFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Replaces the sink and returns the previous one. An empty sink restores stderr.
    static Sink SetSink(Sink sink);
    static void StderrSink(LogLevel level, std::string_view text);
};

// Collects every line written while it lives (tests); restores the previous sink after.
class LogCapture {
public:
    // With forward set, lines also reach the sink that was active before.
    explicit LogCapture(bool forward = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    // Number of lines containing `part` (any level when level is null).
    size_t Count(std::string_view part, const LogLevel* level = nullptr) const;
    bool Contains(std::string_view part) const { return Count(part) > 0; }
    bool Empty() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    Log::Sink previous_;
    bool forward_;
};

}  // namespace engine
