// The toolkit playground over the real assets: tweens keep sprites moving, overlay buttons take taps
// before the world.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/dev/PlaygroundToolkit.h"

namespace {

using qe::GameObject;

class ToolkitTest : public qe::test::AssetsTest {
  protected:
    void SetUp() override {
        AssetsTest::SetUp();
        qe::InstallHeadlessSystems(engine(), 1024, 768);
        ASSERT_TRUE(engine().LoadScene("Toolkit"));
        Tick();
    }
};

TEST_F(ToolkitTest, TweenedSpritesAreMidFlightAndComeBack) {
    GameObject* apple = engine().Find("Flying Apple");
    glm::vec3 start = apple->transform().position();
    RunFor(0.8);
    glm::vec3 mid = apple->transform().position();
    EXPECT_GT(mid.x, start.x + 100);
    EXPECT_LT(mid.x, -150 - 50);  // not yet at the far end
    RunFor(2.4);                  // one and a half yoyo legs later it is heading home
    EXPECT_LT(apple->transform().position().x, mid.x + 400);
    EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
}

TEST_F(ToolkitTest, AnOverlayButtonTakesATap) {
    GameObject* play = engine().Find("Play");
    ASSERT_NE(play, nullptr);
    auto* rect = play->GetComponent<qe::RectTransform>();
    ASSERT_NE(rect, nullptr);
    glm::vec2 corners[4];
    rect->GetScreenCorners(corners);
    glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    engine().GetSystem<qe::InputSystem>()->driver().Tap(centre);
    Tick(4);
    EXPECT_EQ(play->GetComponent<PlaygroundButtonLog>()->taps, 1);
    EXPECT_EQ(engine().Find("Next")->GetComponent<PlaygroundButtonLog>()->taps, 0);
}

}  // namespace
