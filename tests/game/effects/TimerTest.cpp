// The countdown timer and its expiry edge.
#include <gtest/gtest.h>

#include "game/effects/Timer.h"

namespace {

// Checks a countdown that the owner advances with Update and then polls for the single moment of
// expiry. IsJustDone answers true once and remembers it, so asking changes the timer. With 1.8 s
// and steps of 0.5, the time left is 1.3, 0.8, 0.3 and then below zero, which makes the fourth
// answer the true one.
TEST(TimerTest, ReportsTheExpiryEdgeExactlyOnce) {
    Timer t;
    t.SetCountDown(1.8f);
    std::vector<bool> seen;
    for (int i = 0; i < 7; ++i) {
        t.Update(0.5f);
        seen.push_back(t.IsJustDone());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, false, false, true, false, false, false}));
}

TEST(TimerTest, EdgeCases) {
    Timer idle;
    // A countdown that starts below zero never crosses it, so no expiry is reported.
    idle.SetCountDown(-1);
    for (int i = 0; i < 5; ++i) {
        idle.Update(0.5f);
        EXPECT_FALSE(idle.IsJustDone());
    }

    Timer skipped;  // the owner misses the crossing frame: the edge still shows once
    skipped.SetCountDown(0.3f);
    skipped.Update(0.5f);
    skipped.Update(0.5f);
    // The time left stops at -1 instead of following the sum, which would be 0.3 - 1.0 = -0.7.
    EXPECT_FLOAT_EQ(skipped.GetExistTime(), -1.0f);
    EXPECT_TRUE(skipped.IsJustDone());
    EXPECT_FALSE(skipped.IsJustDone());

    Timer fresh;  // never set: zero left, last value -1
    EXPECT_TRUE(fresh.IsJustDone());

    Timer zero;
    zero.SetCountDown(0);
    EXPECT_TRUE(zero.IsJustDone());

    Timer percent;
    EXPECT_FLOAT_EQ(percent.GetPercent(), 1.0f);
    percent.SetCountDown(2.0f);
    percent.Update(1.0f);
    EXPECT_FLOAT_EQ(percent.GetPercent(), 0.5f);
    percent.SetCountDown(1.0f);
    percent.SetExistTime(-1.0f);
    // The result is one minus time left over total and is not clamped: 1 - (-1 / 1) = 2.
    EXPECT_FLOAT_EQ(percent.GetPercent(), 2.0f);
    percent.SetExistTime(0.25f);
    EXPECT_FLOAT_EQ(percent.GetPercent(), 0.75f);
}

}  // namespace
