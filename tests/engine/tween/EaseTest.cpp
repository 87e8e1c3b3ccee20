// Easing curves: exact ends, known midpoints, and the flash family's back-and-forth.
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace qe::test {
namespace {

// Checks the easing functions as plain numbers, calling EaseValue with no engine or clock running.
// The table feeds two sweeping tests: one pins both ends of each curve, the other walks the curves
// that must not turn back. Flash curves stay out of it because an even count of flashes ends on 0,
// which breaks the rule that a curve ends on 1; they have tests of their own.
constexpr Ease kSmoothCurves[] = {Ease::Linear,     Ease::InSine,     Ease::OutSine,   Ease::InOutSine,
                                  Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,
                                  Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
                                  Ease::InOutQuart, Ease::InBack,     Ease::OutBack,   Ease::InOutBack};

TEST(TweenEaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : kSmoothCurves) {
        // The ends get a little room for float rounding. The checks outside the range compare a
        // curve with itself, so they can ask for exact equality.
        EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-6f) << EaseName(e);
        EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-6f) << EaseName(e);
        // Outside [0, 1] the curve holds its ends rather than running on.
        EXPECT_EQ(EaseValue(e, -0.5f), EaseValue(e, 0.0f)) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 1.5f), EaseValue(e, 1.0f)) << EaseName(e);
    }
}

TEST(TweenEaseTest, KnownValuesInBetween) {
    struct Case {
        Ease ease;
        // Worked from the formulas: OutQuad at 0.25 is 1 - 0.75² = 0.4375, InOutQuart at 0.75 is 1
        // - 8·0.25⁴ = 0.96875, and InBack at 0.5 is 0.25·(2.70158·0.5 - 1.70158) = -0.0876975.
        float t, expect;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::OutQuart, 0.25f, 0.68359375f},
        {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (auto c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expect, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(TweenEaseTest, CurvesWithoutOvershootNeverTurnBack) {
    for (Ease e : kSmoothCurves) {
        // Back curves leave the range by design: InBack is about -0.088 halfway and OutBack about
        // 1.088.
        if (e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack) continue;
        float previous = 0.0f;
        for (int i = 1; i <= 200; ++i) {
            float v = EaseValue(e, static_cast<float>(i) / 200.0f);
            ASSERT_GE(v, previous - 1e-6f) << EaseName(e) << " at step " << i;
            ASSERT_LE(v, 1.0f + 1e-6f) << EaseName(e);
            previous = v;
        }
    }
}

TEST(TweenEaseTest, FlashCurvesGoBackAndForthTheirCountOfTimes) {
    struct Case {
        Ease ease;
        // Time times flashes gives the stroke: 2 flashes at 0.75 is 1.5, half way through the
        // second stroke, so back down at 0.5. The default 1.70158 at time 1 has 0.29842 of its
        // second stroke left, and 2·0.29842² = 0.1781.
        float flashes, period, t, expect;
    } cases[] = {
        // Two linear flashes: out and back, ending on the start.
        {Ease::Flash, 2, 0, 0.25f, 0.5f},
        {Ease::Flash, 2, 0, 0.5f, 1.0f},
        {Ease::Flash, 2, 0, 0.75f, 0.5f},
        {Ease::Flash, 2, 0, 1.0f, 0.0f},
        // Three eased flashes end on the end value; each stroke is an in-out quad.
        {Ease::InOutFlash, 3, 0, 1.0f / 6.0f, 0.5f},
        {Ease::InOutFlash, 3, 0, 0.5f, 0.5f},
        {Ease::InOutFlash, 3, 0, 1.0f, 1.0f},
        {Ease::InFlash, 2, 0, 0.25f, 0.25f},
        {Ease::OutFlash, 2, 0, 0.25f, 0.75f},
        // Left at its defaults (1.70158 flashes) the curve reaches the end and turns back part way.
        {Ease::InOutFlash, kDefaultEaseOvershoot, kDefaultEasePeriod, 1.0f, 0.1781f},
        // A positive period weakens later flashes, a negative one strengthens them.
        {Ease::Flash, 4, 1, 0.25f, 0.5f},
        {Ease::Flash, 4, 1, 0.75f, 0.0f},
        {Ease::Flash, 4, -1, 0.25f, 0.5f},
        {Ease::Flash, 4, -1, 0.75f, 1.0f},
    };
    // The tolerance is wider than in the other tables because 0.1781 is rounded to four decimals.
    for (auto c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t, c.flashes, c.period), c.expect, 1e-3f)
            << EaseName(c.ease) << " flashes " << c.flashes << " period " << c.period << " at " << c.t;
}

TEST(TweenEaseTest, DefaultInOutFlashReachesTheEndBeforeTurning) {
    float peak = 0.0f, peakAt = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        float t = static_cast<float>(i) / 1000.0f;
        float v = EaseValue(Ease::InOutFlash, t);
        if (v > peak) peak = v, peakAt = t;
    }
    EXPECT_NEAR(peak, 1.0f, 1e-3f);
    // One stroke lasts 1 / 1.70158 = 0.5877 of the time. Samples lie 0.001 apart, so the peak is
    // found only to within a step or two.
    EXPECT_NEAR(peakAt, 1.0f / kDefaultEaseOvershoot, 2e-3f);
}

}  // namespace
}  // namespace qe::test
