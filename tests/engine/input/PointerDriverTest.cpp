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

// A mouse presses whole pixels: the driver sends the nearest one, also off the window's left and top
// edges, where a drag taken off the screen goes.
TEST_F(InputTest, DriverSendsTheNearestWholePixel) {
    const struct {
        glm::vec2 at, pixel;
    } cases[] = {{{10.4f, 20.6f}, {10, 21}},
                 {{10.5f, 0.2f}, {11, 0}},
                 {{-0.4f, -0.6f}, {0, -1}},
                 {{-50.3f, -7.5f}, {-50, -7}},
                 {{-49.7f, 3.49f}, {-50, 3}}};
    PointerDriver& d = input_->driver();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        d.MoveTo(c.at, 1);
        Tick();
        EXPECT_EQ(Input::mousePosition().x, c.pixel.x);
        EXPECT_EQ(Input::mousePosition().y, c.pixel.y);
    }
}

}  // namespace
}  // namespace qe::test
