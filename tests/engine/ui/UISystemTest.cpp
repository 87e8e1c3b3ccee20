// The overlay UI drawn over every world sprite, whatever their layers.
#include "UiRenderFixture.h"

namespace qe::test {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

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

}  // namespace
}  // namespace qe::test
