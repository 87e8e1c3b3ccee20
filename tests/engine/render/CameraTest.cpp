// Camera conversions between the world and the screen, with y down on screen.
#include "RenderTestScene.h"
#include "TestColors.h"

namespace qe::test {
namespace {

// Checks the camera's two conversions against worked positions in both directions, then against a
// drawn pixel. The expected numbers put the camera's position at screen (128, 96) and make the
// orthographic size half the view height. At size 48 a pixel is half a unit, so screen (0, 0) seen
// from (50, -20) is x 50 - 64 = -14 and y -20 + 48 = 28.
TEST_F(RenderTest, CameraConversionsRoundTripWithYDownOnScreen) {
    struct Case {
        glm::vec3 cameraPosition;
        float size;
        glm::vec2 screen, world;
    } cases[] = {
        {{0, 0, -10}, 96, {0, 0}, {-128, 96}},      {{0, 0, -10}, 96, {256, 192}, {128, -96}},
        {{0, 0, -10}, 96, {128, 96}, {0, 0}},       {{0, 0, -10}, 96, {138, 86}, {10, 10}},
        {{50, -20, -10}, 48, {128, 96}, {50, -20}}, {{50, -20, -10}, 48, {0, 0}, {-14, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "screen (" << c.screen.x << ", " << c.screen.y << ") size " << c.size);
        camera_->transform().SetPosition(c.cameraPosition);
        camera_->SetOrthographicSize(c.size);
        glm::vec3 w = camera_->ScreenToWorldPoint({c.screen, 0});
        EXPECT_NEAR(w.x, c.world.x, 1e-3f);
        EXPECT_NEAR(w.y, c.world.y, 1e-3f);
        glm::vec3 s = camera_->WorldToScreenPoint({c.world, 0});
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    }
    // What is drawn at a world point shows at that point's screen position.
    camera_->transform().SetPosition({50, -20, -10});
    camera_->SetOrthographicSize(48);
    // The marker is 20 units right of and 10 above the camera, so 40 and 20 pixels: screen (168,
    // 76). The second probe, 10 pixels lower, must miss it.
    AddSprite("Marker", Solid(kGreen, 4, 4), {70, -10, 0});
    Tick();
    glm::vec3 s = camera_->WorldToScreenPoint({70, -10, 0});
    EXPECT_TRUE(
        ColorNear(render_->graphics().ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y)), kGreen));
    EXPECT_TRUE(ColorNear(render_->graphics().ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y) + 10),
                          kBackground));
}

}  // namespace
}  // namespace qe::test
