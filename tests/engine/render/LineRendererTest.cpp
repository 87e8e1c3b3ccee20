// Lines in headless frames: widths and colours along their length.
#include "RenderTestScene.h"
#include "TestColors.h"
#include "engine/render/LineRenderer.h"

namespace qe::test {
namespace {

TEST_F(RenderTest, LinesDrawWithWidthsAndColoursAlongTheirLength) {
    GameObject* go = GameObject::Create("Line");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{-100, 0, 0}, {0, 0, 0}, {100, 0, 0}});
    line->startWidth = 4;
    line->endWidth = 24;
    line->startColor = kRed;
    line->endColor = kBlue;
    Tick();
    EXPECT_TRUE(ColorNear(WorldPixel(-98, 0), kRed, 0.05f));
    EXPECT_TRUE(ColorNear(WorldPixel(98, 0), kBlue, 0.05f));
    EXPECT_TRUE(ColorNear(WorldPixel(0, 0), Color{0.5f, 0, 0.5f, 1}, 0.05f));
    EXPECT_TRUE(ColorNear(WorldPixel(-98, 6), kBackground));   // 4 wide at the start
    EXPECT_FALSE(ColorNear(WorldPixel(95, 10), kBackground));  // 24 wide at the end
    EXPECT_TRUE(ColorNear(WorldPixel(0, 30), kBackground));

    // In local space the line follows its object.
    line->useWorldSpace = false;
    go->transform().SetPosition({0, 50, 0});
    Tick();
    EXPECT_TRUE(ColorNear(WorldPixel(0, 0), kBackground));
    EXPECT_FALSE(ColorNear(WorldPixel(0, 50), kBackground));
}

}  // namespace
}  // namespace qe::test
