// Layout of overlay UI rectangles: anchors, pivots and sizes on screens of several shapes, nesting
// with rotation and scale, the Transform kept in step, and layout read from data.
#include <cmath>

#include "UiTestScene.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/ui/UILineRenderer.h"
#include "engine/ui/detail/CanvasGroup.h"

namespace qe::test {
namespace {

std::string Describe(const glm::vec2& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

::testing::AssertionResult Near(const glm::vec2& actual, const glm::vec2& expected, float tolerance = 0.01f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec2(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Describe(actual) << ", expected " << Describe(expected);
}

// One edge of an expected rectangle: a fraction of the canvas's size plus an offset in canvas units.
struct Edge {
    float ofCanvas;
    float offset;
    float At(float canvasSize) const { return ofCanvas * canvasSize + offset; }
};

struct LayoutCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Edge left, bottom, right, top;  // from the canvas's bottom-left corner, y up
};

struct ScreenCase {
    int width, height;
    glm::vec2 canvasSize;  // what the default (expand) scaling makes of the reference
};

TEST_F(UiTest, AnchorsPivotAndSizePlaceTheRectangleOnScreensOfEveryShape) {
    // clang-format off
    const LayoutCase cases[] = {
        // what; anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta; left, bottom, right, top
        {"pinned to the centre, centre pivot",
         {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {400, 200},
         {0.5f, -100}, {0.5f, -50}, {0.5f, 300}, {0.5f, 150}},
        {"stretched over the canvas with a margin of 50",
         {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100},
         {0, 50}, {0, 50}, {1, -50}, {1, -50}},
        {"stretched, pivot bottom-left, shifted: the size starts at the pivot",
         {0, 0}, {1, 1}, {0, 0}, {30, 10}, {-100, -100},
         {0, 30}, {0, 10}, {1, 30 - 100}, {1, 10 - 100}},
        {"pinned to the top-right corner by its own top-right",
         {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100},
         {1, -220}, {1, -120}, {1, -20}, {1, -20}},
        {"pinned to the bottom-left corner by its own bottom-left",
         {0, 0}, {0, 0}, {0, 0}, {30, 40}, {300, 150},
         {0, 30}, {0, 40}, {0, 330}, {0, 190}},
        {"a bar along the bottom, 20 in from each side",
         {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 120},
         {0, 20}, {0, 10}, {1, -20}, {0, 130}},
        {"hanging from the top edge's middle",
         {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {600, 100},
         {0.5f, -300}, {1, -100}, {0.5f, 300}, {1, 0}},
        {"a right-hand column of half the height",
         {1, 0.25f}, {1, 0.75f}, {1, 0.5f}, {0, 0}, {250, 0},
         {1, -250}, {0.25f, 0}, {1, 0}, {0.75f, 0}},
    };
    // clang-format on
    const ScreenCase screens[] = {
        {1024, 768, {2048, 1536}},                                           // the reference's shape
        {1920, 1080, {2048 * 1.0f * (16.0f / 9.0f) / (4.0f / 3.0f), 1536}},  // wide: the canvas widens
        {768, 1024, {2048, 1536 * (4.0f / 3.0f) / (3.0f / 4.0f)}},           // tall: the canvas grows upwards
    };
    Canvas* canvas = MakeCanvas();
    for (const ScreenCase& screen : screens) {
        Resize(screen.width, screen.height);
        float scale = screen.width / screen.canvasSize.x;
        for (const LayoutCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(screen.width) + " x " +
                         std::to_string(screen.height));
            RectTransform* rt = MakeElement("Element", canvas->gameObject(), c.anchorMin, c.anchorMax,
                                            c.pivot, c.anchoredPosition, c.sizeDelta);
            glm::vec2 corners[4];
            ASSERT_TRUE(rt->GetScreenCorners(corners));
            glm::vec2 bottomLeft(c.left.At(screen.canvasSize.x), c.bottom.At(screen.canvasSize.y));
            glm::vec2 topRight(c.right.At(screen.canvasSize.x), c.top.At(screen.canvasSize.y));
            auto toScreen = [&](glm::vec2 p) { return glm::vec2(p.x * scale, screen.height - p.y * scale); };
            EXPECT_TRUE(Near(corners[0], toScreen(bottomLeft), 0.05f)) << "bottom-left";
            EXPECT_TRUE(Near(corners[2], toScreen(topRight), 0.05f)) << "top-right";
            UIRect r = rt->rect();
            EXPECT_TRUE(Near(r.size(), topRight - bottomLeft, 0.05f)) << "size";
            EXPECT_TRUE(Near(r.min(), -c.pivot * r.size(), 0.05f)) << "rect around the pivot";
            engine().DestroyImmediate(rt->gameObject());
        }
    }
}

TEST_F(UiTest, NestedElementsFollowTheirParentsRectangleRotationAndScale) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeElement("Panel", canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {0.5f, 0.5f}, {0, 0}, {800, 600});
    RectTransform* inner =
        MakeElement("Inner", panel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -200});
    RectTransform* badge =
        MakeElement("Badge", inner->gameObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    // At 1024 × 768 a canvas unit is half a pixel and the canvas's centre is the pixel (512, 384).
    auto screen = [](glm::vec2 fromCentre) {
        return glm::vec2(512 + fromCentre.x * 0.5f, 384 - fromCentre.y * 0.5f);
    };
    glm::vec2 c[4];
    ASSERT_TRUE(inner->GetScreenCorners(c));
    EXPECT_TRUE(Near(c[0], screen({-300, -200})));
    EXPECT_TRUE(Near(c[2], screen({300, 200})));
    ASSERT_TRUE(badge->GetScreenCorners(c));
    EXPECT_TRUE(Near(c[0], screen({200, 100})));
    EXPECT_TRUE(Near(c[2], screen({300, 200})));

    // The parent grows: the stretched child grows with it, the pinned badge rides its corner.
    panel->SetSizeDelta({1000, 600});
    ASSERT_TRUE(badge->GetScreenCorners(c));
    EXPECT_TRUE(Near(c[2], screen({400, 200})));

    // Turned a quarter counterclockwise about its pivot (the centre): the badge's corner, up and to
    // the right of the centre, swings up and to the left; scaled twice, everything is twice as far.
    panel->transform().SetLocalEulerAngles({0, 0, 90});
    panel->transform().SetLocalScale({2, 2, 1});
    ASSERT_TRUE(badge->GetScreenCorners(c));
    EXPECT_TRUE(Near(c[2], screen({-400, 800})));  // (400, 200) turned to (-200, 400), doubled
    ASSERT_TRUE(inner->GetScreenCorners(c));
    EXPECT_TRUE(Near(c[0], screen({400, -800})));  // (-400, -200) turned to (200, -400), doubled
    // The local rectangle is untouched by rotation and scale.
    EXPECT_EQ(inner->rect(), (UIRect{-400, -200, 800, 400}));

    // Outside a canvas there is no screen place, and the rectangle is the size alone.
    GameObject* loose = GameObject::Create("Loose");
    auto* rt = loose->AddComponent<RectTransform>();
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({40, 30});
    EXPECT_FALSE(rt->GetScreenCorners(c));
    EXPECT_EQ(rt->rect(), (UIRect{0, -30, 40, 30}));
    EXPECT_EQ(rt->canvas(), nullptr);
    EXPECT_EQ(badge->canvas(), canvas);
}

TEST_F(UiTest, TheTransformFollowsTheLayoutAndMovingItMovesTheElement) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt =
        MakeElement("Hand", canvas->gameObject(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 200}, {50, 50});
    rt->rect();
    // The pivot's place in the parent's local units (the canvas's centre is its origin).
    EXPECT_TRUE(Near(glm::vec2(rt->transform().localPosition()), glm::vec2(100 - 1024, 200 - 768)));

    // A transform tween moves the object; the layout takes the move into the anchored position.
    rt->transform().SetLocalPosition(rt->transform().localPosition() + glm::vec3(30, -10, 0));
    glm::vec2 c[4];
    ASSERT_TRUE(rt->GetScreenCorners(c));
    EXPECT_TRUE(Near(rt->anchoredPosition(), {130, 190}));
    EXPECT_TRUE(Near((c[0] + c[2]) * 0.5f, {130 * 0.5f, 768 - 190 * 0.5f}));

    // Setting the anchored position in code is not undone by the Transform's old value.
    rt->SetAnchoredPosition({0, 0});
    ASSERT_TRUE(rt->GetScreenCorners(c));
    EXPECT_TRUE(Near((c[0] + c[2]) * 0.5f, {0, 768}));
    EXPECT_TRUE(Near(glm::vec2(rt->transform().localPosition()), glm::vec2(-1024, -768)));
}

TEST_F(UiTest, ATreeReadFromDataKeepsItsLayoutAndSettings) {
    auto prefab = Resources::Load<Prefab>("UiTest/Menu");
    ASSERT_NE(prefab, nullptr);
    GameObject* menu = Instantiate(prefab);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();

    auto* canvas = menu->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder(), 3);
    EXPECT_EQ(canvas->screenMatchMode(), ScreenMatchMode::MatchWidthOrHeight);
    Resize(1920, 1080);
    EXPECT_NEAR(canvas->scaleFactor(), 1080.0f / 768.0f,
                1e-4f);  // matched to the height of a 1024 × 768 reference
    Resize(1024, 768);

    GameObject* panel = menu->transform().Find("Panel")->gameObject();
    auto* rt = panel->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(rt->anchorMax(), glm::vec2(1, 1));
    EXPECT_EQ(rt->pivot(), glm::vec2(0, 1));
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(10, -20));
    EXPECT_EQ(rt->sizeDelta(), glm::vec2(-40, -60));
    EXPECT_EQ(rt->rect(), (UIRect{0, -708, 984, 708}));
    auto* group = panel->GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FALSE(group->interactable());
    EXPECT_FALSE(group->blocksRaycasts());
    auto* image = panel->GetComponent<Image>();
    EXPECT_EQ(image->color(), Color(1, 0, 0, 1));
    EXPECT_FALSE(image->raycastTarget());
    EXPECT_EQ(image->type(), ImageType::Sliced);
    EXPECT_TRUE(image->preserveAspect());

    GameObject* play = panel->transform().Find("Play")->gameObject();
    auto* button = play->GetComponent<Button>();
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->targetGraphic(), play->transform().Find("Face")->gameObject()->GetComponent<Image>());
    EXPECT_EQ(button->disabledColor, Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_FLOAT_EQ(button->fadeDuration, 0.25f);
    auto* text = play->transform().Find("Label")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(text->text(), "Play");
    EXPECT_FLOAT_EQ(text->fontSize(), 64.0f);
    EXPECT_EQ(text->alignment(), TextAnchor::LowerRight);
    EXPECT_EQ(text->horizontalOverflow(), HorizontalWrapMode::Overflow);
    EXPECT_NE(text->font(), nullptr);
    auto* line = play->transform().Find("Underline")->gameObject()->GetComponent<UILineRenderer>();
    EXPECT_EQ(line->points(), (std::vector<glm::vec2>{{0, 0}, {300, 0}}));
    EXPECT_FLOAT_EQ(line->lineThickness(), 6.0f);

    // A copy keeps all of it, and its button's target is the copy's own face.
    GameObject* copy = Instantiate(menu);
    GameObject* copyPlay = copy->transform().FindDeep("Play")->gameObject();
    EXPECT_EQ(copyPlay->GetComponent<Button>()->targetGraphic(),
              copyPlay->transform().Find("Face")->gameObject()->GetComponent<Image>());
    EXPECT_EQ(copy->transform().Find("Panel")->gameObject()->GetComponent<RectTransform>()->rect(),
              (UIRect{0, -708, 984, 708}));
}

}  // namespace
}  // namespace qe::test
