// Another graphic drawing its own meshes through the canvas at its place in the hierarchy, the way a
// skeleton with two atlas pages does.
#include "TestColors.h"
#include "UiRenderFixture.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/detail/CanvasDrawContext.h"

namespace qe::test {

// Two meshes with two textures, the way a skeleton with two atlas pages draws: the left half of its
// rectangle from one texture, the right half from the other.
class UiTestTwoMeshGraphic : public Graphic {
    QE_COMPONENT(UiTestTwoMeshGraphic, Graphic)
  public:
    std::shared_ptr<Texture> left, right;
    int draws = 0;
    void Draw(CanvasDrawContext& context) override {
        ++draws;
        const UIRect& r = context.rect();
        float mid = r.center().x;
        for (int half = 0; half < 2; ++half) {
            float x0 = half == 0 ? r.x : mid, x1 = half == 0 ? mid : r.x + r.width;
            const Vertex v[4] = {{{x0, r.y}, {0, 1}, Color::white()},
                                 {{x1, r.y}, {1, 1}, Color::white()},
                                 {{x1, r.y + r.height}, {1, 0}, Color::white()},
                                 {{x0, r.y + r.height}, {0, 0}, Color::white()}};
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            context.DrawTriangles(half == 0 ? left.get() : right.get(), v, indices);
        }
    }
};

}  // namespace qe::test

using qe::test::UiTestTwoMeshGraphic;
QE_REGISTER_COMPONENT_NAMED(UiTestTwoMeshGraphic, "UiTestTwoMeshGraphic")
void UiTestTwoMeshGraphic::Bind(qe::TypeBuilder<UiTestTwoMeshGraphic>&) {}

namespace qe::test {
namespace {

TEST_F(UiRenderTest, AnotherGraphicDrawsItsMeshesAtItsPlaceInTheHierarchy) {
    Canvas* canvas = MakeCanvas();
    MakeImage("Behind", canvas->gameObject(), kWhite, {0, 0}, {800, 400});
    RectTransform* place = MakeElement("Skeleton", canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {0.5f, 0.5f}, {0, 0}, {400, 200});
    auto* graphic = place->gameObject()->AddComponent<UiTestTwoMeshGraphic>();
    graphic->left = Solid(kRed, 4, 4)->texture();
    graphic->right = Solid(kGreen, 4, 4)->texture();
    MakeImage("In front", canvas->gameObject(), kBlue, {150, 0}, {100, 100});
    Tick();
    EXPECT_EQ(graphic->draws, 1);
    EXPECT_TRUE(ColorNear(At(-100, 0), kRed));
    EXPECT_TRUE(ColorNear(At(80, 0), kGreen));
    EXPECT_TRUE(ColorNear(At(150, 0), kBlue)) << "the later sibling covers it";
    EXPECT_TRUE(ColorNear(At(-300, 0), kWhite)) << "it covers the earlier sibling only where it draws";
    // Its meshes take the tint like any graphic's.
    graphic->canvasRenderer()->SetAlpha(0.5f);
    Tick();
    EXPECT_TRUE(ColorNear(At(-100, 0), Color{1, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(ColorNear(At(80, 0), Color{0.5f, 1, 0.5f, 1}));
}

}  // namespace
}  // namespace qe::test
