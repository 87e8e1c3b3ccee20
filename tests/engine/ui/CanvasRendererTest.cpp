// Headless frames of overlay UI, checked pixel by pixel: on top of the world, canvas and sibling
// order, alpha through canvas groups and canvas renderers, image fitting and slicing, lines, and
// the hook through which other graphics (skeletons) draw at their place in the hierarchy.
#include "UiTestScene.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/ui/CanvasDrawContext.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/UILineRenderer.h"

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

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1},
    kBlack{0, 0, 0, 1};

// At 1024 × 768 the canvas is the reference, half size: canvas units from the centre to pixels.
glm::vec2 Screen(float x, float y) {
    return {512 + x * 0.5f, 384 - y * 0.5f};
}

class UiRenderTest : public UiTest {
  protected:
    Color At(float x, float y) {
        glm::vec2 p = Screen(x, y);
        return Pixel(p.x, p.y);
    }
    std::shared_ptr<Font> Andika() { return Resources::Load<Font>("RenderTest/Andika-Regular"); }
};

TEST_F(UiRenderTest, ImagesAndTextsDrawOverEveryWorldSprite) {
    // The world's front-most sprite: the last sorting layer, a high order, right in front of the camera.
    GameObject* world = GameObject::Create("World sprite");
    auto* sprite = world->AddComponent<SpriteRenderer>();
    sprite->SetSprite(Solid(kRed, 1200, 1000));
    sprite->SetSortingLayerName("UI");
    sprite->SetSortingOrder(32000);

    Canvas* canvas = MakeCanvas();
    Image* panel = MakeImage("Panel", canvas->gameObject(), kGreen, {0, 0}, {800, 400});
    RectTransform* label =
        MakeElement("Label", panel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Text* text = label->gameObject()->AddComponent<Text>();
    text->SetFont(Andika());
    text->SetText("Hello");
    text->SetFontSize(160);
    text->SetColor(kBlue);
    Tick();

    EXPECT_TRUE(ColorNear(At(-500, 0), kRed)) << "the world sprite beside the panel";
    EXPECT_TRUE(ColorNear(At(-380, 180), kGreen)) << "the panel's corner";
    // The text's ink lies inside the panel, centred, and is the text's colour at its heart.
    glm::vec2 lo = Screen(-400, 200), hi = Screen(400, -200);
    glm::ivec4 ink = InkBox({int(lo.x), int(lo.y), int(hi.x), int(hi.y)}, kGreen);
    ASSERT_GE(ink.x, 0) << "no text drawn";
    EXPECT_NEAR((ink.x + ink.z) / 2.0f, 512, 4);
    EXPECT_NEAR((ink.y + ink.w) / 2.0f, 384, 12);
    EXPECT_GT(ink.z - ink.x, 80);  // "Hello" at 80 pixels is far wider than a letter
    int bluest = 0;
    for (int y = ink.y; y <= ink.w; ++y)
        for (int x = ink.x; x <= ink.z; ++x)
            if (ColorNear(Pixel(x, y), kBlue, 0.05f)) ++bluest;
    EXPECT_GT(bluest, 200);
    EXPECT_EQ(ui_->lastGraphicCount(), 2);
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

TEST_F(UiRenderTest, APreservedAspectFitsTheSpriteInsideTheRectangleAtItsPivot) {
    Canvas* canvas = MakeCanvas();
    struct Case {
        glm::vec2 pivot;
        float spriteCentreY;  // canvas units from the screen's centre, for a rectangle centred there
    } cases[] = {{{0.5f, 0.5f}, 0}, {{0.5f, 0.0f}, -100}, {{0.5f, 1.0f}, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE("pivot y " + std::to_string(c.pivot.y));
        RectTransform* rt = MakeElement("Picture", canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, c.pivot,
                                        {0, (c.pivot.y - 0.5f) * 400}, {400, 400});
        Image* image = rt->gameObject()->AddComponent<Image>();
        image->SetSprite(Solid(kRed, 64, 32));  // twice as wide as tall: 400 × 200 in the square
        image->SetPreserveAspect(true);
        Tick();
        EXPECT_TRUE(ColorNear(At(0, c.spriteCentreY), kRed));
        EXPECT_TRUE(ColorNear(At(190, c.spriteCentreY + 90), kRed));
        EXPECT_TRUE(ColorNear(At(0, c.spriteCentreY + 120), kWorldBackground));
        EXPECT_TRUE(ColorNear(At(0, c.spriteCentreY - 120), kWorldBackground));
        image->SetPreserveAspect(false);
        Tick();
        EXPECT_TRUE(ColorNear(At(0, 180), kRed)) << "stretched over the whole square";
        EXPECT_TRUE(ColorNear(At(0, -180), kRed));
        engine().DestroyImmediate(rt->gameObject());
    }
}

TEST_F(UiRenderTest, SlicedMeshKeepsItsBordersAndShrinksThemWhenTheyDoNotFit) {
    std::vector<Vertex> v;
    std::vector<int> idx;
    ui::SlicedMesh(UIRect{0, 0, 100, 50}, {0, 0, 1, 1}, {10, 5, 20, 15}, {0.1f, 0.2f, 0.3f, 0.4f}, kWhite, v,
                   idx);
    ASSERT_EQ(v.size(), 16u);
    EXPECT_EQ(idx.size(), 9u * 6u);
    const float xs[4] = {0, 10, 80, 100}, ys[4] = {0, 5, 35, 50};
    const float us[4] = {0, 0.1f, 0.7f, 1}, vs[4] = {1, 0.8f, 0.4f, 0};  // v runs down the picture
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            SCOPED_TRACE("vertex row " + std::to_string(row) + ", column " + std::to_string(col));
            const Vertex& vertex = v[row * 4 + col];
            EXPECT_FLOAT_EQ(vertex.position.x, xs[col]);
            EXPECT_FLOAT_EQ(vertex.position.y, ys[row]);
            EXPECT_NEAR(vertex.uv.x, us[col], 1e-6f);
            EXPECT_NEAR(vertex.uv.y, vs[row], 1e-6f);
        }

    // Too narrow for borders of 10 and 30: they shrink to a quarter and three quarters of the width,
    // and the empty middle column is left out.
    v.clear();
    idx.clear();
    ui::SlicedMesh(UIRect{-10, 0, 20, 50}, {0, 0, 1, 1}, {10, 5, 30, 15}, {0.1f, 0.1f, 0.1f, 0.1f}, kWhite, v,
                   idx);
    EXPECT_FLOAT_EQ(v[1].position.x, -5.0f);
    EXPECT_FLOAT_EQ(v[2].position.x, -5.0f);
    EXPECT_EQ(idx.size(), 6u * 6u);
    for (int i : idx) ASSERT_LT(static_cast<size_t>(i), v.size());
}

TEST_F(UiRenderTest, ASlicedImageKeepsItsBorderWideAndOneWithoutABorderDrawsSimple) {
    Canvas* canvas = MakeCanvas();
    Image* plain = MakeImage("Plain", canvas->gameObject(), kWhite, {-500, 0}, {400, 200});
    plain->SetSprite(Solid(kGreen, 16, 16));
    plain->SetType(ImageType::Sliced);
    // A red border of 8 pixels around a green middle, sliced over 400 x 200 canvas units.
    Image* sliced = MakeImage("Sliced", canvas->gameObject(), kWhite, {300, 0}, {400, 200});
    sliced->SetSprite(Resources::Load<Sprite>("UiTest/Frame"));
    ASSERT_NE(sliced->sprite(), nullptr);
    sliced->SetType(ImageType::Sliced);
    Tick();
    EXPECT_EQ(plain->spriteBorder(), glm::vec4(0.0f));
    EXPECT_TRUE(ColorNear(At(-500, 0), kGreen));
    EXPECT_TRUE(ColorNear(At(-690, 90), kGreen));
    EXPECT_TRUE(ColorNear(At(-710, 0), kWorldBackground));

    ASSERT_EQ(sliced->spriteBorder(), glm::vec4(8.0f));
    struct Case {
        const char* what;
        float x, y;
        Color sliced, simple;
    } cases[] = {
        {"inside the left border", 100 + 4, 0, kRed, kRed},
        {"just past the left border", 100 + 24, 0, kGreen, kRed},
        {"inside the top border", 300, 100 - 4, kRed, kRed},
        {"just below the top border", 300, 100 - 24, kGreen, kRed},
        {"the middle", 300, 0, kGreen, kGreen},
    };
    for (ImageType type : {ImageType::Sliced, ImageType::Simple}) {
        sliced->SetType(type);
        Tick();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (type == ImageType::Sliced ? ", sliced" : ", simple"));
            EXPECT_TRUE(ColorNear(At(c.x, c.y), type == ImageType::Sliced ? c.sliced : c.simple));
        }
    }
}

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

TEST_F(UiRenderTest, ASkeletonDrawsInItsCanvasAtItsPlaceInTheHierarchy) {
    engine().AddSystem(std::make_unique<SkeletonSystem>());
    Canvas* canvas = MakeCanvas();
    MakeImage("Behind", canvas->gameObject(), kWhite, {0, 0}, {800, 400});
    RectTransform* place = MakeElement("Skeleton", canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {0.5f, 0.5f}, {0, 0}, {100, 100});
    // A red 16-unit square with a blue 8-unit dot in front, on two textures: two meshes. Scaled
    // twenty times: the square reaches 160 canvas units out from the pivot, the dot 80.
    place->transform().SetLocalScale({20, 20, 1});
    auto* skeleton = place->gameObject()->AddComponent<SkeletonGraphic>();
    skeleton->skeletonDataAsset = Resources::Load<SkeletonData>("SkeletonTest/Layers");
    ASSERT_NE(skeleton->skeletonDataAsset, nullptr);
    skeleton->Initialize();
    MakeImage("In front", canvas->gameObject(), kGreen, {140, 0}, {40, 40});
    Tick();
    EXPECT_TRUE(ColorNear(At(0, 0), kBlue)) << "the front slot";
    EXPECT_TRUE(ColorNear(At(-120, 100), kRed)) << "the back slot";
    EXPECT_TRUE(ColorNear(At(140, 0), kGreen)) << "the later sibling covers it";
    EXPECT_TRUE(ColorNear(At(-300, 0), kWhite)) << "outside the skeleton, the earlier sibling";
    EXPECT_TRUE(ColorNear(At(-170, 0), kWhite));

    // Moved with its element and faded by a canvas group like any graphic.
    place->SetAnchoredPosition({-200, 0});
    place->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Tick();
    // Each slot is faded on its own: the half-blue dot over the half-red square over white.
    EXPECT_TRUE(ColorNear(At(-200, 0), Color{0.5f, 0.25f, 0.75f, 1}));
    EXPECT_TRUE(ColorNear(At(-320, 100), Color{1, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(ColorNear(At(0, 0), kWhite));
    EXPECT_EQ(ui_->Raycast(Screen(-200, 0)), canvas->transform().Find("Behind")->gameObject())
        << "the skeleton lets the pointer through to what is behind";
}

}  // namespace
}  // namespace qe::test
