// Log lines to stderr or to an installed sink, one whole line per call.
#include "engine/platform/Log.h"

#include <atomic>
#include <cstdio>

namespace qe {
namespace {

// Delivers each log line to the installed sink or, when there is none, to stderr as one bracketed
// line. The level shortcuts all go through Write, which drops unwanted debug lines before taking
// the mutex and then holds it until the line is delivered. LogCapture builds on this: it installs
// a sink that records into its own list and puts the former sink back when destroyed, so nested
// captures must end in reverse order of creation.
struct LogState {
    std::mutex mutex;
    LogSink sink;
    // Atomic because Write reads it before taking the mutex, which guards only the sink.
    std::atomic<bool> debugEnabled{true};
};

// Never destroyed: static destructors elsewhere may still log while the program exits.
LogState& State() {
    static LogState* state = new LogState;
    return *state;
}

}  // namespace

void Log::Debug(std::string_view text) {
    Write(LogLevel::Debug, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (level == LogLevel::Debug && !state.debugEnabled.load(std::memory_order_relaxed)) return;
    // The mutex is not recursive, so a sink that calls SetSink would deadlock just as one that
    // logs.
    std::lock_guard lock(state.mutex);
    if (state.sink) {
        state.sink(level, text);
        return;
    }
    std::string line;
    // The longest prefix, "[warning] ", takes 10 characters and the line end one, so 12 extra
    // avoids a second allocation.
    line.reserve(text.size() + 12);
    line.append("[").append(LevelName(level)).append("] ").append(text).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
}

LogSink Log::SetSink(LogSink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // After the swap the parameter holds the former sink, which goes back to the caller to restore
    // later.
    std::swap(state.sink, sink);
    return sink;
}

void Log::SetDebugEnabled(bool enabled) {
    State().debugEnabled.store(enabled);
}
bool Log::DebugEnabled() {
    return State().debugEnabled.load();
}

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        // Runs with the log's mutex already held, so the order is log first, capture second. Code
        // holding mutex_ must therefore not log.
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
}

// Swapping the sink takes the log's lock, so no line is still being recorded once this returns.
LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::size_t LogCapture::count(std::string_view substr) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    // An empty substr is found at position 0 and so counts every line.
    for (const Line& line : lines_) n += line.text.find(substr) != std::string::npos;
    return n;
}

std::size_t LogCapture::count(LogLevel level, std::string_view substr) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const Line& line : lines_) n += line.level == level && line.text.find(substr) != std::string::npos;
    return n;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

std::string LogCapture::text() const {
    std::lock_guard lock(mutex_);
    std::string all;
    for (const Line& line : lines_) {
        all.append("[").append(Log::LevelName(line.level)).append("] ").append(line.text).append("\n");
    }
    return all;
}

}  // namespace qe
