#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// One line written to the engine log.
struct LogRecord {
    LogLevel level;
    std::string text;
};

/// The engine log: thread-safe, written to stderr unless muted, and readable by tests
/// through a LogCapture. Each call writes the text given (no decoration is stored), cut to
/// kMaxLineBytes with the length it had noted: a line quoting a file's huge field stays short.
class Log {
public:
    static constexpr std::size_t kMaxLineBytes = 2048;

    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    /// Stops or resumes echoing to stderr (captures still record). Default: echo on.
    static void setEcho(bool on);
};

/// Records every log line written while it lives (on any thread). Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> records() const;
    /// True when some line of the given level equals the text exactly.
    bool contains(LogLevel level, std::string_view text) const;
    /// True when some line of the given level contains the fragment.
    bool containsFragment(LogLevel level, std::string_view fragment) const;
    int count(LogLevel level) const;
    void clear();

private:
    friend class Log;
    void add(const LogRecord& r);
    mutable std::mutex mutex_;
    std::vector<LogRecord> records_;
};

}  // namespace engine
