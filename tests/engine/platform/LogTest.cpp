// Log: the exact stderr lines, the debug switch, sinks and LogCapture nesting, and whole lines under threads.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"

namespace qe {
namespace {

// Restores the debug switch even when an assertion fails midway.
struct DebugSwitchGuard {
    // Read when the guard is constructed, so a test declares the guard before its first
    // SetDebugEnabled call; declared later, it would put back the changed value.
    bool was = Log::DebugEnabled();
    ~DebugSwitchGuard() { Log::SetDebugEnabled(was); }
};

// The first message starts with a space of its own, so two spaces after "[error]" show that the
// text is not trimmed. "step 3" is expected without switching debug on, so the test needs the
// switch on when it starts.
TEST(LogTest, StderrLinesKeepTheTextExactly) {
    DebugSwitchGuard guard;
    testing::internal::CaptureStderr();
    Log::Error(" Missing option character");
    Log::Warning("low on memory");
    Log::Debug("step 3");
    Log::SetDebugEnabled(false);
    Log::Debug("hidden");
    Log::Error("still shown");
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out,
              "[error]  Missing option character\n"
              "[warning] low on memory\n"
              "[debug] step 3\n"
              "[error] still shown\n");
}

TEST(LogTest, CaptureRecordsLevelsAndCounts) {
    DebugSwitchGuard guard;
    LogCapture log;
    Log::Error(" Missing option character");
    Log::Debug("loaded A");
    Log::Debug("loaded B");
    Log::SetDebugEnabled(false);
    Log::Debug("loaded C");

    // Three lines, not four: with the switch off, "loaded C" does not reach a capture either.
    std::vector<LogCapture::Line> lines = log.lines();
    ASSERT_EQ(lines.size(), 3u) << log.text();
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, " Missing option character");
    EXPECT_EQ(log.count("loaded"), 2u);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    // Level and text must match on the same line. One line is an error and two hold "loaded", but
    // none is both, so the count is 0.
    EXPECT_EQ(log.count(LogLevel::Error, "loaded"), 0u);
    EXPECT_TRUE(log.contains("Missing option"));
    EXPECT_FALSE(log.contains("loaded C"));
    EXPECT_EQ(log.text(), "[error]  Missing option character\n[debug] loaded A\n[debug] loaded B\n");
    log.clear();
    EXPECT_TRUE(log.lines().empty());
}

TEST(LogTest, NestedCapturesRestoreTheOuterSink) {
    std::vector<std::string> seen;
    LogSink before = Log::SetSink([&seen](LogLevel, std::string_view text) { seen.emplace_back(text); });
    {
        LogCapture outer;
        Log::Error("one");
        {
            LogCapture inner;
            Log::Error("two");
            EXPECT_EQ(inner.count("two"), 1u);
            EXPECT_EQ(inner.count("one"), 0u);
        }
        // With inner gone, outer receives again; "two" went to inner alone and is not passed on to
        // outer.
        Log::Error("three");
        EXPECT_EQ(outer.text(), "[error] one\n[error] three\n");
    }
    Log::Error("four");
    // The sink writes into seen by reference, so it has to be replaced before seen goes out of
    // scope.
    Log::SetSink(std::move(before));
    EXPECT_EQ(seen, std::vector<std::string>{"four"});
}

// Lines from several threads at once must arrive whole, on stderr and in a capture alike.
TEST(LogTest, ConcurrentLinesNeverTear) {
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 500;
    auto logFromThreads = [] {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t] {
                // Each thread repeats its own letter (thread 2 logs 200 times 'c'), so a line
                // mixed from two threads equals no expected text.
                std::string text = "thread " + std::to_string(t) + " " + std::string(200, char('a' + t));
                for (int i = 0; i < kLinesEach; ++i) Log::Error(text);
            });
        }
        // Joining here means all 4 * 500 = 2000 lines are logged before the caller looks at them.
        for (std::thread& thread : threads) thread.join();
    };
    auto expectedText = [](int t) {
        return "thread " + std::to_string(t) + " " + std::string(200, char('a' + t));
    };

    {
        LogCapture log;
        logFromThreads();
        std::vector<LogCapture::Line> lines = log.lines();
        ASSERT_EQ(lines.size(), std::size_t(kThreads * kLinesEach));
        for (int t = 0; t < kThreads; ++t) {
            EXPECT_EQ(log.count(expectedText(t)), std::size_t(kLinesEach));
        }
    }

    // The LogCapture above has ended by now, so the same lines go to stderr.
    testing::internal::CaptureStderr();
    logFromThreads();
    std::istringstream out(testing::internal::GetCapturedStderr());
    std::vector<int> perThread(kThreads, 0);
    std::string line;
    while (std::getline(out, line)) {
        bool whole = false;
        for (int t = 0; t < kThreads; ++t) {
            if (line == "[error] " + expectedText(t)) {
                ++perThread[t];
                whole = true;
            }
        }
        ASSERT_TRUE(whole) << "torn line: " << line;
    }
    // The loop only proves that the lines which arrived are whole; the tally per thread also
    // catches lost or doubled ones.
    EXPECT_EQ(perThread, std::vector<int>(kThreads, kLinesEach));
}

}  // namespace
}  // namespace qe
