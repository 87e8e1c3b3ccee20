// The direction marker: a red line of two points.
#include <gtest/gtest.h>

#include "MovementFixture.h"
#include "engine/render/LineRenderer.h"
#include "game/lesson/ShowDirection.h"

namespace {

using movement_test::MovementTest;
using qe::GameObject;

// Calls Show with two end points and reads everything back from the object it returns. The two
// ASSERTs stop the test before a null object or a null renderer is dereferenced.
TEST_F(MovementTest, ShowDirectionDrawsARedTwoPointLine) {
    GameObject* line = ShowDirection::Show({1, 2, 0}, {30, 40, 0});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->name(), "Line Direction");
    auto* r = line->GetComponent<qe::LineRenderer>();
    ASSERT_NE(r, nullptr);
    // The points must match exactly and in order, start before end.
    EXPECT_EQ(r->positions(), (std::vector<glm::vec3>{{1, 2, 0}, {30, 40, 0}}));
    EXPECT_EQ(r->startColor, qe::Color(1, 0, 0, 1));
    EXPECT_EQ(r->endColor, qe::Color(1, 0, 0, 1));
    EXPECT_EQ(r->startWidth, 2.0f);
    EXPECT_EQ(r->endWidth, 2.0f);
}

}  // namespace
