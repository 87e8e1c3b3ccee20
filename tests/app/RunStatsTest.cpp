// The --stats figures: nearest-rank percentiles, and a report that keeps the update and the drawing
// apart and says when there are no sound-card callbacks to judge.
#include <gtest/gtest.h>

#include "app/RunStats.h"

namespace quibo {
namespace {

// Checks the run statistics against figures that can be worked out by hand. The percentile
// function is tested alone on small lists, then a whole report is built from 100 invented frames
// and searched for the expected text. The report test goes in order: frames, first-frame time and
// audio are set, and only then is the report made.
TEST(RunStatsTest, PercentilesAreNearestRank) {
    // Unsorted on purpose. Nearest rank rounds up: 11% of ten values is 1.1, so the second
    // smallest, 2, is expected. No values give 0.
    const std::vector<double> ten = {10, 1, 9, 2, 8, 3, 7, 4, 6, 5};
    struct Case {
        std::vector<double> values;
        double percent, expected;
    } cases[] = {
        {ten, 50, 5}, {ten, 90, 9}, {ten, 99, 10}, {ten, 100, 10}, {ten, 0, 1},
        {ten, 10, 1}, {ten, 11, 2}, {{4}, 50, 4},  {{}, 50, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunStats::Percentile(c.values, c.percent), c.expected)
            << c.percent << "% of " << c.values.size() << " values";
}

TEST(RunStatsTest, TheReportKeepsUpdateAndDrawingApart) {
    RunStats stats;
    // Updates last 0.1 to 10 ms and drawing 1 to 100 ms, so the two rows differ tenfold. Only the
    // last frame has 40 draw calls, which moves the maximum but not the median.
    for (int i = 1; i <= 100; ++i) stats.AddFrame(i * 1e-4, i * 1e-3, i < 100 ? 10 : 40, 3);
    stats.SetFirstFrameSeconds(0.0321);
    stats.SetAudio({}, "null", false);
    std::string report = stats.Report(1.5, 0.75, 40960);
    EXPECT_NE(report.find("100 frames, 1.50 s of game time in 0.75 s"), std::string::npos) << report;
    // p50, p90, p99 and max in milliseconds.
    EXPECT_NE(report.find("5.00     9.00     9.90    10.00"), std::string::npos) << report;
    EXPECT_NE(report.find("50.00    90.00    99.00   100.00"), std::string::npos) << report;
    EXPECT_NE(report.find("first frame: 32.1 ms"), std::string::npos) << report;
    EXPECT_NE(report.find("draw calls per frame: p50 10, max 40 (hidden under opaque layers: p50 3)"),
              std::string::npos)
        << report;
    // The memory argument counts in KB: 40960 / 1024 = 40.0.
    EXPECT_NE(report.find("peak memory: 40.0 MB"), std::string::npos) << report;
    EXPECT_NE(report.find("no callbacks to time"), std::string::npos) << report;

    qe::Mixer::CallbackStats audio;
    // A buffer of 512 samples at 48000 per second lasts 10.67 ms.
    audio.callbacks = 900, audio.late = 2, audio.tooLong = 1, audio.bufferSeconds = 512.0 / 48000;
    stats.SetAudio(audio, "SDL", true);
    report = stats.Report(1.5, 0.75, 40960);
    EXPECT_NE(report.find("900 callbacks, 2 late, 1 too long"), std::string::npos) << report;
    EXPECT_NE(report.find("of 10.67 ms buffers"), std::string::npos) << report;
}

}  // namespace
}  // namespace quibo
