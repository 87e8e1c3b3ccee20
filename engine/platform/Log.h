// Debug, warning and error lines for the whole engine and game: stderr by default, and a swappable
// sink so tests can assert exactly what was logged.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qe {

enum class LogLevel { Debug, Warning, Error };

// Receives the text exactly as passed to Log, without the level prefix or a line end.
using LogSink = std::function<void(LogLevel, std::string_view)>;

class Log {
  public:
    static void Debug(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // An empty sink means stderr. The sink is called under the log's lock (so a line from the audio
    // thread never interleaves with another), which means a sink must not log itself.
    static LogSink SetSink(LogSink sink);

    // Debug lines are dropped entirely while disabled, sink included; warnings and errors always pass.
    static void SetDebugEnabled(bool enabled);
    static bool DebugEnabled();

    static std::string_view LevelName(LogLevel level);
};

// Records every line logged while it is alive and restores the previous sink when destroyed.
// Captures nest: the innermost one alone sees the lines logged during its lifetime.
class LogCapture {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    // Lines of any level whose text contains substr.
    std::size_t count(std::string_view substr) const;
    // Lines of the given level whose text contains substr (every line of that level by default).
    std::size_t count(LogLevel level, std::string_view substr = {}) const;
    bool contains(std::string_view substr) const { return count(substr) > 0; }
    void clear();
    // All lines as stderr would show them, for failure messages: EXPECT_EQ(...) << log.text().
    std::string text() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    LogSink previous_;
};

}  // namespace qe
