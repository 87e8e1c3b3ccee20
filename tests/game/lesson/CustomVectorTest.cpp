// The signed angle between two vectors.
#include <gtest/gtest.h>

#include "MovementFixture.h"
#include "game/lesson/CustomVector.h"

namespace {

using movement_test::MovementTest;

// Checks the signed angle, in degrees, over a table of vector pairs: a counter-clockwise turn from
// the first to the second is negative, a clockwise one positive.
TEST_F(MovementTest, AngleIsSignedByTheSideTheSecondVectorLiesOn) {
    struct Case {
        glm::vec2 a, b;
        float expected;
    };
    // Opposite vectors lie on neither side, so swapping them flips 180 to -180; a zero vector
    // gives 0.
    const Case cases[] = {
        {{1, 0}, {0, 1}, -90.0f},   {{1, 0}, {0, -1}, 90.0f},  {{0, 1}, {0, -1}, 180.0f},
        {{1, 0}, {-1, 0}, -180.0f}, {{-1, 0}, {1, 0}, 180.0f}, {{0, -1}, {0, 1}, -180.0f},
        {{3, 3}, {2, 2}, 0.0f},     {{0, 0}, {1, 0}, 0.0f},    {{1, 1}, {-1, 1}, -90.0f},
        {{2, 0}, {1, 1}, -45.0f},   {{1, 1}, {1, 0}, 45.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CustomVector::Angle(c.a, c.b), c.expected, 1e-4f)
            << "(" << c.a.x << ", " << c.a.y << ") to (" << c.b.x << ", " << c.b.y << ")";
}

}  // namespace
