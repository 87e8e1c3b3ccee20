// Canvases: the reference size fitted to the screen by the match mode, the default that keeps a
// four-by-three layout whole on wide and tall screens, and the order canvases and siblings draw in.
#include <cmath>

#include "TestColors.h"
#include "UiRenderFixture.h"

namespace qe::test {
namespace {

TEST_F(UiTest, TheCanvasScalesTheReferenceToTheScreenByItsMatchMode) {
    struct Case {
        int width, height;
        ScreenMatchMode mode;
        float match;
        float scale;
    } cases[] = {
        {1024, 768, ScreenMatchMode::Expand, 0, 0.5f},
        {2048, 1536, ScreenMatchMode::Expand, 0, 1.0f},
        {1920, 1080, ScreenMatchMode::Expand, 0, 1080.0f / 1536.0f},  // the height limits
        {1080, 1920, ScreenMatchMode::Expand, 0, 1080.0f / 2048.0f},  // the width limits
        {1920, 1080, ScreenMatchMode::Shrink, 0, 1920.0f / 2048.0f},
        {1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 0, 1920.0f / 2048.0f},
        {1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 1, 1080.0f / 1536.0f},
        {1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 0.5f,
         std::sqrt(1920.0f / 2048.0f * 1080.0f / 1536.0f)},
        {1024, 768, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.5f},  // the reference's shape: all agree
    };
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", mode " +
                     std::to_string(static_cast<int>(c.mode)) + ", match " + std::to_string(c.match));
        Resize(c.width, c.height);
        canvas->SetScreenMatchMode(c.mode);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        glm::vec2 size = canvas->SizeFor(glm::vec2(c.width, c.height));
        EXPECT_NEAR(size.x * c.scale, c.width, 0.05f);
        EXPECT_NEAR(size.y * c.scale, c.height, 0.05f);
    }
}

TEST_F(UiTest, TheDefaultScalingKeepsAFourByThreeLayoutWholeOnWideAndTallScreens) {
    Canvas* canvas = MakeCanvas();
    // A panel of the whole reference, centred: the layout a 4:3 scene is made for.
    RectTransform* layout = MakeElement("Layout", canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {0.5f, 0.5f}, {0, 0}, {2048, 1536});
    for (glm::ivec2 screen : {glm::ivec2(1024, 768), glm::ivec2(1920, 1080), glm::ivec2(1080, 1920),
                              glm::ivec2(2400, 1080), glm::ivec2(800, 1280)}) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        Resize(screen.x, screen.y);
        glm::vec2 c[4];
        ASSERT_TRUE(layout->GetScreenCorners(c));
        glm::vec2 lo = glm::min(c[0], c[2]), hi = glm::max(c[0], c[2]);
        EXPECT_GE(lo.x, -0.01f);
        EXPECT_GE(lo.y, -0.01f);
        EXPECT_LE(hi.x, screen.x + 0.01f);
        EXPECT_LE(hi.y, screen.y + 0.01f);
        // As large as fits: it reaches two opposite edges of the screen.
        bool spansWidth = std::fabs(hi.x - lo.x - screen.x) < 0.05f,
             spansHeight = std::fabs(hi.y - lo.y - screen.y) < 0.05f;
        EXPECT_TRUE(spansWidth || spansHeight);
        EXPECT_NEAR((hi.x - lo.x) / (hi.y - lo.y), 4.0f / 3.0f, 1e-3f);
    }
}

TEST_F(UiRenderTest, CanvasesDrawBySortOrderThenHierarchyAndLaterSiblingsInFront) {
    Canvas* a = MakeCanvas("A", 1);
    Canvas* b = MakeCanvas("B", 0);
    MakeImage("Red", a->gameObject(), kRed, {0, 0}, {400, 400});
    MakeImage("Blue", b->gameObject(), kBlue, {0, 0}, {400, 400});
    Tick();
    EXPECT_TRUE(ColorNear(At(0, 0), kRed)) << "the higher order in front, though created first";
    b->SetSortingOrder(2);
    Tick();
    EXPECT_TRUE(ColorNear(At(0, 0), kBlue));
    b->SetSortingOrder(1);
    Tick();
    EXPECT_TRUE(ColorNear(At(0, 0), kBlue)) << "equal orders: the later in the hierarchy in front";
    EXPECT_EQ(ui_->CanvasesBackToFront(), (std::vector<Canvas*>{a, b}));

    // Inside a canvas: later siblings in front, children in front of their parent.
    Canvas* top = MakeCanvas("Top", 5);
    Image* first = MakeImage("First", top->gameObject(), kWhite, {0, 0}, {200, 200});
    Image* second = MakeImage("Second", top->gameObject(), kGreen, {0, 0}, {200, 200});
    Image* child = MakeImage("Child of first", first->gameObject(), kBlack, {60, 0}, {40, 40});
    Tick();
    EXPECT_TRUE(ColorNear(At(0, 0), kGreen));
    second->transform().SetSiblingIndex(0);
    Tick();
    EXPECT_TRUE(ColorNear(At(0, 0), kWhite));
    EXPECT_TRUE(ColorNear(At(60, 0), kBlack));
    // An inactive element and a disabled graphic draw nothing; a disabled canvas draws nothing at all.
    child->gameObject()->SetActive(false);
    first->SetEnabled(false);
    Tick();
    EXPECT_TRUE(ColorNear(At(0, 0), kGreen));
    EXPECT_TRUE(ColorNear(At(60, 0), kGreen));
    top->SetEnabled(false);
    Tick();
    EXPECT_TRUE(ColorNear(At(0, 0), kBlue));
}

}  // namespace
}  // namespace qe::test
