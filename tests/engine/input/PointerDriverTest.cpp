// The scripted pointer: queued drags and taps fed one frame at a time, as a mouse or a touch.
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDriver.h"

namespace qe::test {
namespace {

TEST_F(InputTest, DriverFeedsOneQueuedFrameAtATime) {
    PointerDriver& d = input_->driver();
    d.Drag({100, 100}, {200, 100}, 4);
    EXPECT_EQ(d.queuedFrames(), 5u);
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 100, 0));
    Tick(3);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(175, 100, 0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Tick();
    // The flick's last frame moves and lets go.
    EXPECT_EQ(Input::mousePosition(), glm::vec3(200, 100, 0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(d.idle());

    d.SetUseTouch(true);
    d.Tap({1024, 384});
    Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(1024, 384));
    EXPECT_TRUE(input_->pointerIsTouch());
    Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace qe::test
