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

// The longest update is named with its frame and what it spent, the longest of the frames that loaded a
// scene is taken apart, and the longest frame says which scene it was in and how long after its load.
TEST(RunStatsTest, TheLongestUpdateAndTheLongestLoadSayWhereTheirTimeWent) {
    RunStats stats;
    struct Frame {
        double update, render, build, templates, resources, sound;
        const char* loaded;
    } frames[] = {
        {0.004, 0.020, 0.001, 0.002, 0.001, 0.0005, "QuiboABC_Menu"},  // a load, but not the longest
        {0.001, 0.002, 0, 0, 0, 0, ""},
        {0.009, 0.040, 0.002, 0.005, 0.003, 0.001, "QuiboABC_Gameplay"},  // the longest load
        {0.012, 0.003, 0, 0, 0, 0.011, ""},                               // the longest update: no load
        {0.001, 0.060, 0, 0, 0, 0, ""},                                   // the longest frame, by its drawing
    };
    for (const Frame& f : frames) {
        stats.AddFrame(f.update, f.render, 1, 0);
        stats.AddLoadWork(f.build, f.templates, f.resources, f.sound, f.loaded);
    }
    stats.SetDecodedSound(12u * 1024 * 1024 + 300 * 1024, 5u * 1024 * 1024);
    const std::string report = stats.Report(1.0, 1.0, 1024);
    EXPECT_NE(report.find("longest update: 12.00 ms, frame 4 (scene built 0.00 ms, templates 0.00 ms, "
                          "resources read 0.00 ms, "
                          "sounds 11.00 ms)"),
              std::string::npos)
        << report;
    EXPECT_NE(
        report.find("scene loads: 2; the longest, QuiboABC_Gameplay at frame 3: update 9.00 ms (scene built "
                    "2.00 ms, templates 5.00 ms, resources read 3.00 ms, sounds 1.00 ms"),
        std::string::npos)
        << report;
    EXPECT_NE(report.find("drawn in 40.00 ms"), std::string::npos) << report;
    EXPECT_NE(
        report.find("longest frame: 61.00 ms (update 1.00, drawing 60.00), frame 5, in QuiboABC_Gameplay, 2 "
                    "frames after it loaded"),
        std::string::npos)
        << report;
    EXPECT_NE(report.find("decoded sound: at most 12.3 MB at once, 5.0 MB at the end"), std::string::npos)
        << report;
}

}  // namespace
}  // namespace quibo
