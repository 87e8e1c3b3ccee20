// When a run ends and which frames it writes: the last frame by --frames or --seconds, the folder's
// every Nth frame, and the last frame's shot drawn once more when its frame did not write it.
#include <gtest/gtest.h>

#include "app/RunOutputs.h"

namespace quibo {
namespace {

AppOptions RunOf(long frames, double seconds) {
    AppOptions o;
    o.frames = frames;
    o.seconds = seconds;
    return o;
}

TEST(RunOutputsTest, TheLastFrameComesFromFramesOrSeconds) {
    struct Case {
        const char* what;
        AppOptions options;
        long lastFrame;  // the number of the frame that ends the run; -1: none within 1000
    } cases[] = {
        {"no limit", RunOf(-1, -1.0), -1},
        {"one frame", RunOf(1, -1.0), 0},
        {"none asked is still one", RunOf(0, -1.0), 0},
        {"three frames", RunOf(3, -1.0), 2},
        // Sixtieths add up a hair short of a second; the run still ends on the 60th frame.
        {"one second of sixtieths", RunOf(-1, 1.0), 59},
        {"five seconds", RunOf(-1, 5.0), 299},
        {"zero seconds", RunOf(-1, 0.0), 0},
        {"whichever comes first", RunOf(10, 1.0), 9},
        {"whichever comes first, seconds", RunOf(100, 0.5), 29},
    };
    for (const Case& c : cases) {
        RunOutputs outputs(c.options);
        long last = -1;
        double elapsed = 0.0;
        for (long frame = 0; frame < 1000 && last < 0; ++frame, elapsed += 1.0 / 60.0)
            if (outputs.IsLastFrame(frame, elapsed, 1.0 / 60.0)) last = frame;
        EXPECT_EQ(last, c.lastFrame) << c.what;
    }
}

TEST(RunOutputsTest, TheFolderTakesEveryNthFrameAndTheLastShotTheLastFrame) {
    AppOptions o = RunOf(5, -1.0);
    o.screenshotsDir = "shots";
    o.every = 2;
    o.screenshot = "last.png";
    RunOutputs outputs(o);
    std::vector<std::string> asked;
    for (long frame = 0; frame < 5; ++frame) asked.push_back(outputs.ShotBefore(frame, frame == 4));
    const std::vector<std::string> expected = {"shots/frame-000000.png", "", "shots/frame-000002.png", "",
                                               "shots/frame-000004.png"};
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(RunOutputs::FramePath("d", 123456), "d/frame-123456.png");

    AppOptions lastOnly = RunOf(3, -1.0);
    lastOnly.screenshot = "last.png";
    RunOutputs last(lastOnly);
    EXPECT_EQ(last.ShotBefore(0, false), "");
    EXPECT_EQ(last.ShotBefore(2, true), "last.png");
    EXPECT_EQ(RunOutputs(RunOf(3, -1.0)).ShotBefore(2, true), "") << "no shot asked for";
}

TEST(RunOutputsTest, TheLastShotIsDrawnAgainWhenItsFrameDidNotWriteIt) {
    AppOptions o = RunOf(1, -1.0);
    o.screenshot = "last.png";
    RunOutputs outputs(o);
    struct Case {
        const char* what;
        bool lastFrame;
        std::string askedBefore;
        bool pending;
        bool again;
    } cases[] = {
        {"written with its frame", true, "last.png", false, false},
        {"still pending", true, "last.png", true, true},
        // The folder's shot took the last frame: the last shot must still be written.
        {"the folder took the frame", true, "shots/frame-000004.png", false, true},
        {"not the last frame", false, "", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outputs.ShotAgainAfter(c.lastFrame, c.askedBefore, c.pending), c.again) << c.what;
    EXPECT_FALSE(RunOutputs(RunOf(1, -1.0)).ShotAgainAfter(true, "", true)) << "no shot asked for";
}

}  // namespace
}  // namespace quibo
