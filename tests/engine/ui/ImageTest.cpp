// Images in headless frames: a preserved aspect fitted inside the rectangle, and sliced images whose
// borders keep their width or shrink when they do not fit.
#include "TestColors.h"
#include "UiRenderFixture.h"

namespace qe::test {
namespace {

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

}  // namespace
}  // namespace qe::test
