// The loop's clock: a window's frames follow the wall clock and sleep out their budget, an off-screen
// run's frames are a fixed sixtieth that never sleeps.
#include <gtest/gtest.h>

#include "app/FramePacer.h"

namespace quibo {
namespace {

TEST(FramePacerTest, AWindowSleepsOutTheRestOfItsFrameAndHeadlessNever) {
    struct Case {
        bool headless;
        double spent;
        int frameRate;
        unsigned sleepMs;
    } cases[] = {
        {false, 0.0, 60, 16}, {false, 0.010, 60, 6}, {false, 0.0167, 60, 0}, {false, 0.050, 60, 0},
        {false, 0.0, 30, 33}, {false, 0.0, 0, 16},   {false, 0.0, -5, 16},   {false, 0.002, 120, 6},
        {true, 0.0, 60, 0},   {true, 0.0, 30, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacer(c.headless).SleepMilliseconds(c.spent, c.frameRate), c.sleepMs)
            << "headless " << c.headless << ", spent " << c.spent << " s at " << c.frameRate << " fps";
}

TEST(FramePacerTest, HeadlessStepsByAFixedSixtiethWhateverTheWallClockSays) {
    for (double wall : {0.0, 0.001, 1.0 / 60.0, 0.5, 3.0}) {
        EXPECT_DOUBLE_EQ(FramePacer(true).GameStep(wall), 1.0 / 60.0) << wall;
        EXPECT_DOUBLE_EQ(FramePacer(false).GameStep(wall), wall) << wall;
    }
}

}  // namespace
}  // namespace quibo
