// Curves between their keys: linear, stepped and jumps at one time, held before the first and after
// the last.
#include <gtest/gtest.h>

#include "engine/animator/detail/AnimationCurve.h"

namespace qe::test {
namespace {

TEST(AnimationCurveTest, EvaluatesLinearSteppedAndJumpKeys) {
    AnimationCurve curve({{0, 0, false}, {1, 10, true}, {2, 20, false}, {2, 50, false}, {3, 60, false}});
    struct Case {
        float t, expected;
    } cases[] = {{-1, 0},     {0, 0},  {0.5f, 5},  {1, 10}, {1.5f, 10},
                 {1.99f, 10}, {2, 50}, {2.5f, 55}, {3, 60}, {4, 60}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.t), c.expected) << "at t=" << c.t;
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0.0f);
}

}  // namespace
}  // namespace qe::test
