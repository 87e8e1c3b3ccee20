// Sprite renderers in headless frames, checked pixel by pixel: colour tints and alpha, flips about the
// pivot, and the bounds of a turned sprite.
#include "RenderTestScene.h"
#include "TestColors.h"
#include "engine/assets/Resources.h"

namespace qe::test {
namespace {

TEST_F(RenderTest, ColourTintsAndAlphaBlendsOverWhatIsBehind) {
    AddSprite("Red", Solid(kRed, 64, 64), {-40, 0, 0});
    AddSprite("Half blue", Solid(kBlue), {-40, 0, 0}, "Item")->SetColor(Color{1, 1, 1, 0.5f});
    AddSprite("Tinted", Solid(kWhite), {40, 0, 0})->SetColor(Color{0, 1, 0, 1});
    AddSprite("Invisible", Solid(kWhite), {0, 40, 0})->SetColor(Color{1, 1, 1, 0});
    Tick();
    EXPECT_TRUE(ColorNear(WorldPixel(-40, 0), Color{0.5f, 0, 0.5f, 1}));
    EXPECT_TRUE(ColorNear(WorldPixel(-20, 0), kRed));  // outside the blue sprite
    EXPECT_TRUE(ColorNear(WorldPixel(40, 0), kGreen));
    EXPECT_TRUE(ColorNear(WorldPixel(0, 40), kBackground));
}

TEST_F(RenderTest, FlipsMirrorThePictureAboutItsPivot) {
    // Quadrants: top-left red, top-right green, bottom-left blue, bottom-right white; 16 × 16, at 2×.
    struct Case {
        bool flipX, flipY;
        Color topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {false, false, kRed, kGreen, kBlue, kWhite},
        {true, false, kGreen, kRed, kWhite, kBlue},
        {false, true, kBlue, kWhite, kRed, kGreen},
        {true, true, kWhite, kBlue, kGreen, kRed},
    };
    auto sprite = Resources::Load<Sprite>("RenderTest/Quadrants");
    ASSERT_NE(sprite, nullptr);
    SpriteRenderer* r = AddSprite("Quadrants", sprite, {30, 20, 0});
    r->transform().SetLocalScale({2, 2, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        r->SetFlipX(c.flipX);
        r->SetFlipY(c.flipY);
        Tick();
        EXPECT_TRUE(ColorNear(WorldPixel(30 - 8, 20 + 8), c.topLeft));
        EXPECT_TRUE(ColorNear(WorldPixel(30 + 8, 20 + 8), c.topRight));
        EXPECT_TRUE(ColorNear(WorldPixel(30 - 8, 20 - 8), c.bottomLeft));
        EXPECT_TRUE(ColorNear(WorldPixel(30 + 8, 20 - 8), c.bottomRight));
        EXPECT_TRUE(ColorNear(WorldPixel(30 + 17, 20), kBackground));
    }
}

TEST_F(RenderTest, BoundsOfARotatedSpriteEncloseItsTurnedRectangle) {
    SpriteRenderer* r = AddSprite("Wide", Solid(kRed, 40, 10), {5, -5, 3});
    r->transform().SetLocalScale({1, 2, 1});  // 40 × 20 before turning
    r->transform().SetLocalEulerAngles({0, 0, 45});
    Bounds b = r->bounds();
    float half = (20.0f + 10.0f) * std::sqrt(0.5f);  // projection of both half sides on an axis
    EXPECT_NEAR(b.center.x, 5.0f, 1e-3f);
    EXPECT_NEAR(b.center.y, -5.0f, 1e-3f);
    EXPECT_NEAR(b.center.z, 3.0f, 1e-3f);
    EXPECT_NEAR(b.extents.x, half, 1e-3f);
    EXPECT_NEAR(b.extents.y, half, 1e-3f);
}

}  // namespace
}  // namespace qe::test
