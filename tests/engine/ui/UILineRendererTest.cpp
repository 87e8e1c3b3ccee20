// A UI line drawn through its points at its thickness.
#include "TestColors.h"
#include "UiRenderFixture.h"
#include "engine/ui/UILineRenderer.h"

namespace qe::test {
namespace {

TEST_F(UiRenderTest, ALineDrawsThroughItsPointsAtItsThickness) {
    Canvas* canvas = MakeCanvas();
    RectTransform* area = MakeElement("Area", canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {0, 0}, {800, 400});
    auto* line = area->gameObject()->AddComponent<UILineRenderer>();
    // From the area's bottom-left corner: along the bottom, then up the right-hand side.
    line->SetPoints({{0, 0}, {800, 0}, {800, 400}});
    line->SetLineThickness(40);
    line->SetColor(kRed);
    Tick();
    EXPECT_TRUE(ColorNear(At(0, -200), kRed));
    EXPECT_TRUE(ColorNear(At(0, -200 + 16), kRed));
    EXPECT_TRUE(ColorNear(At(0, -200 + 30), kWorldBackground)) << "beyond half the thickness";
    EXPECT_TRUE(ColorNear(At(400, 0), kRed));
    EXPECT_TRUE(ColorNear(At(0, 0), kWorldBackground));
}

}  // namespace
}  // namespace qe::test
