// Alpha in headless frames of overlay UI: multiplied through canvas groups, and a canvas renderer that
// tints its own graphic only.
#include "TestColors.h"
#include "UiRenderFixture.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/detail/CanvasGroup.h"

namespace qe::test {
namespace {

TEST_F(UiRenderTest, AlphaMultipliesThroughCanvasGroupsAndACanvasRendererTintsItsOwnGraphicOnly) {
    Canvas* canvas = MakeCanvas();
    MakeImage("Black", canvas->gameObject(), kBlack, {0, 0}, {2048, 1536});
    RectTransform* outer =
        MakeElement("Outer", canvas->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    Image* half = MakeImage("Half", outer->gameObject(), kWhite, {-400, 0}, {200, 200});
    RectTransform* inner =
        MakeElement("Inner", outer->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    inner->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    MakeImage("Quarter", inner->gameObject(), kWhite, {0, 0}, {200, 200});
    // A canvas renderer's colour applies to the graphic on its object and not to its children.
    Image* tinted = MakeImage("Tinted", canvas->gameObject(), kWhite, {400, 0}, {200, 200});
    tinted->canvasRenderer()->SetColor(Color{1, 0, 0, 0.5f});
    MakeImage("Child of tinted", tinted->gameObject(), kWhite, {0, 150}, {100, 100});
    // A fully transparent image: drawn as nothing.
    Image* clear = MakeImage("Clear", canvas->gameObject(), Color{1, 1, 1, 0}, {0, 400}, {200, 200});
    Tick();

    struct Case {
        const char* what;
        float x, y;
        float grey;  // white over black at this alpha
        Color exact;
    } cases[] = {
        {"one group at 0.5", -400, 0, 0.5f, {}},
        {"two groups at 0.5", 0, 0, 0.25f, {}},
        {"canvas renderer red at 0.5", 400, 0, -1, Color{0.5f, 0, 0, 1}},
        {"the child of the tinted object", 400, 150, 1.0f, {}},
        {"a clear image", 0, 400, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Color want = c.grey >= 0 ? Color{c.grey, c.grey, c.grey, 1} : c.exact;
        EXPECT_TRUE(ColorNear(At(c.x, c.y), want));
    }
    // Alpha 0 hides a subtree; back to 1 shows it whole.
    outerGroup->SetAlpha(0.0f);
    Tick();
    EXPECT_TRUE(ColorNear(At(-400, 0), kBlack));
    outerGroup->SetAlpha(1.0f);
    half->SetColor(Color{1, 1, 1, 0.5f});  // the graphic's own alpha multiplies too
    Tick();
    EXPECT_TRUE(ColorNear(At(-400, 0), Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(ColorNear(At(0, 0), Color{0.5f, 0.5f, 0.5f, 1}));
    (void)clear;
}

}  // namespace
}  // namespace qe::test
