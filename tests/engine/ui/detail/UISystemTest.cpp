// The overlay UI: drawn over every world sprite whatever their layers, hit first by the pointer and
// blocking the world behind it, any element hearing the pointer through the handler interfaces, and
// the hit test finding the front-most graphic.
#include "TestColors.h"
#include "UiRenderFixture.h"
#include "engine/ui/UILineRenderer.h"
#include "engine/ui/UiInputFixture.h"

namespace qe::test {
namespace {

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

TEST_F(UiInputTest, AButtonOverAWorldColliderTakesTheTapAndTheWorldGetsNothing) {
    UiTestWorldTarget* world = MakeWorldTarget({0, 0}, {800, 800});
    Button* play = MakeButton("Play", canvas_->gameObject(), {0, 0});
    Tick();
    Tap({0, 0});
    EXPECT_EQ(clicks_[play], 1);
    EXPECT_EQ(world->downs, 0);
    EXPECT_EQ(world->clicks, 0);
    // Over the collider where no UI is, the world hears it.
    Tap({300, 0});
    EXPECT_EQ(world->downs, 1);
    EXPECT_EQ(world->clicks, 1);
    EXPECT_EQ(clicks_[play], 1);
    // A non-interactable button still covers the world behind it.
    play->SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(world->downs, 1);
}

TEST_F(UiInputTest, AnyUiElementHearsThePointerThroughTheHandlerInterfaces) {
    UiTestWorldTarget* world = MakeWorldTarget({0, 0}, {800, 800});
    Image* sticker = MakeImage("Sticker", canvas_->gameObject(), kOrange, {0, 0}, {200, 200});
    auto* dragged = sticker->gameObject()->AddComponent<UiTestDragged>();
    Tick();
    input_->driver().Drag(Screen(0, 0), Screen(300, 0), 6);
    Tick(10);
    EXPECT_EQ(dragged->begins, 1);
    EXPECT_GE(dragged->drags, 1);
    EXPECT_EQ(dragged->ends, 1);
    EXPECT_NEAR(dragged->moved.x, 150, 1) << "the pointer's whole way, in pixels, from the press on";
    EXPECT_EQ(world->downs, 0);
}

TEST_F(UiInputTest, TheHitTestFindsTheFrontMostGraphicUnderThePoint) {
    Image* back = MakeImage("Back", canvas_->gameObject(), kWhite, {0, 0}, {400, 400});
    Image* front = MakeImage("Front", canvas_->gameObject(), kWhite, {100, 0}, {200, 200});
    Image* child = MakeImage("Child of back", back->gameObject(), kWhite, {-100, 0}, {100, 100});
    Canvas* upper = MakeCanvas("Upper", 1);
    Image* high = MakeImage("High", upper->gameObject(), kWhite, {0, 150}, {100, 100});
    RectTransform* area = MakeElement("Line", upper->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {0, -300}, {400, 100});
    auto* line = area->gameObject()->AddComponent<UILineRenderer>();
    line->SetPoints({{0, 50}, {400, 50}});
    line->SetLineThickness(20);
    // Turned a quarter: the hit test works in the element's own turned frame.
    Image* turned = MakeImage("Turned", canvas_->gameObject(), kWhite, {700, 0}, {400, 100});
    turned->transform().SetLocalEulerAngles({0, 0, 90});

    struct Case {
        const char* what;
        glm::vec2 at;
        GameObject* expected;
    } cases[] = {
        {"only the back", {-150, 150}, back->gameObject()},
        {"the later sibling over the earlier", {100, 0}, front->gameObject()},
        {"a child over its parent", {-100, 0}, child->gameObject()},
        {"the higher canvas over both", {0, 150}, high->gameObject()},
        {"on the line", {0, -300 + 8}, area->gameObject()},
        {"beside the line, inside its rectangle", {0, -300 + 20}, nullptr},
        {"inside the turned rectangle", {700, 180}, turned->gameObject()},
        {"where it was before turning", {880, 0}, nullptr},
        {"nothing", {-800, -600}, nullptr},
    };
    Tick();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glm::vec2 p = Screen(c.at.x, c.at.y);
        EXPECT_EQ(ui_->Raycast(p), c.expected);
        // The event system asks the same question, and the UI's answer comes first.
        EXPECT_EQ(events_->Raycast(p).gameObject.get(), c.expected);
    }
}

}  // namespace
}  // namespace qe::test
