// The tagged scheduler: delayed calls cancelled by their tag, and a delay of zero that runs on a later
// frame, never inside the call.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/routine/Timing.h"

namespace qe::test {
namespace {

using RoutineTest = EngineTest;

TEST_F(RoutineTest, SchedulerTagsCancelTheirWholeGroup) {
    int fired = 0;
    Timing::CallDelayed(
        0.5, [&] { ++fired; }, "CANBEKILLED");
    Timing::CallDelayed(
        0.5, [&] { ++fired; }, "CANBEKILLED");
    Timing::CallDelayed(
        0.5, [&] { fired += 10; }, "OTHER");
    EXPECT_EQ(Timing::KillCoroutines("CANBEKILLED"), 2u);
    RunFor(1.0);
    EXPECT_EQ(fired, 10);
}

TEST_F(RoutineTest, ADelayOfZeroRunsOnALaterFrameNotInsideTheCall) {
    int fired = 0;
    Timing::CallDelayed(0.0, [&] { ++fired; });
    EXPECT_EQ(fired, 0);
    Tick();
    EXPECT_EQ(fired, 1);
    Tick(3);
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace qe::test
