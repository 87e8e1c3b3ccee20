// A small picture stretched far past the screen (the fade's 16-pixel sprite scaled to cover any
// screen) must draw as a plain fill of its colour, without the renderer building the whole stretched
// picture in memory first. What an opaque full-screen layer covers is never drawn, and an
// untextured upright rectangle covers the pixels its two triangles would.
#include <gtest/gtest.h>

#include <vector>

#include "TestEngine.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/Graphics.h"
#include "engine/render/detail/RenderContext.h"

namespace qe::test {
namespace {

TEST(RenderHugeQuadTest, ASmallPictureStretchedFarPastTheScreenFillsIt) {
    auto graphics = Graphics::Headless(320, 240);
    ASSERT_TRUE(graphics);
    std::vector<uint8_t> rgba(16 * 16 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = 255, rgba[i + 1] = 128, rgba[i + 2] = 0, rgba[i + 3] = 255;
    auto texture = Texture::FromRGBA(16, 16, rgba, "orange");
    struct Case {
        const char* what;
        float halfSize;
    } cases[] = {{"just past the screen", 200.0f}, {"ten thousand times its size", 80000.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graphics->Clear(Color::black());
        {
            RenderContext context(*graphics, glm::mat3(1.0f));
            // Upright, centred on the screen; corners bottom-left, bottom-right, top-right, top-left.
            const glm::vec2 corners[4] = {{160 - c.halfSize, 120 + c.halfSize},
                                          {160 + c.halfSize, 120 + c.halfSize},
                                          {160 + c.halfSize, 120 - c.halfSize},
                                          {160 - c.halfSize, 120 - c.halfSize}};
            EXPECT_TRUE(context.DrawQuad(texture.get(), corners, {0, 0, 1, 1}, Color::white()));
        }
        for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {160, 120}, {0, 239}, {319, 239}}) {
            Color p = graphics->ReadPixel(x, y);
            EXPECT_NEAR(p.r, 1.0f, 0.02f) << x << "," << y;
            EXPECT_NEAR(p.g, 128 / 255.0f, 0.02f) << x << "," << y;
            EXPECT_NEAR(p.b, 0.0f, 0.02f) << x << "," << y;
        }
    }
}

std::shared_ptr<Texture> Solid(int w, int h, uint8_t alpha) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = 40, rgba[i + 1] = 200, rgba[i + 2] = 90, rgba[i + 3] = alpha;
    return Texture::FromRGBA(w, h, rgba, "solid");
}

// Upright corners bottom-left, bottom-right, top-right, top-left of the screen rectangle (x0, y0)-(x1, y1).
void Corners(float x0, float y0, float x1, float y1, glm::vec2 (&out)[4]) {
    out[0] = {x0, y1}, out[1] = {x1, y1}, out[2] = {x1, y0}, out[3] = {x0, y0};
}

TEST(RenderOcclusionTest, OnlyAnOpaqueLayerOverTheWholeScreenHidesWhatIsUnderIt) {
    auto graphics = Graphics::Headless(64, 48);
    ASSERT_TRUE(graphics);
    auto opaque = Solid(8, 8, 255), translucent = Solid(8, 8, 128);
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    struct Case {
        const char* what;
        const Texture* top;  // null: a flat colour
        Color color;
        glm::vec4 rect;  // x0, y0, x1, y1 in screen pixels
        int hidden;      // of the clear and the red square under the top layer
    } cases[] = {
        {"an opaque fill over the screen", nullptr, blue, {0, 0, 64, 48}, 2},
        {"an opaque fill past every edge", nullptr, blue, {-30, -30, 100, 100}, 2},
        {"an opaque picture over the screen", opaque.get(), Color::white(), {0, 0, 64, 48}, 2},
        {"a translucent fill", nullptr, Color{0, 0, 1, 0.5f}, {0, 0, 64, 48}, 0},
        {"an opaque picture drawn translucent", opaque.get(), Color{1, 1, 1, 0.5f}, {0, 0, 64, 48}, 0},
        {"a picture with translucent pixels", translucent.get(), Color::white(), {0, 0, 64, 48}, 0},
        {"an opaque fill a pixel short", nullptr, blue, {0, 0, 63, 48}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderContext context(*graphics, glm::mat3(1.0f));
        context.Clear(Color::black());
        glm::vec2 square[4], top[4];
        Corners(20, 20, 30, 30, square);
        Corners(c.rect.x, c.rect.y, c.rect.z, c.rect.w, top);
        ASSERT_TRUE(context.DrawQuadScreen(nullptr, square, {0, 0, 1, 1}, red));
        ASSERT_TRUE(context.DrawQuadScreen(c.top, top, {0, 0, 1, 1}, c.color));
        context.Flush();
        EXPECT_EQ(context.hiddenDraws(), c.hidden);
        EXPECT_EQ(context.drawCalls(), 3 - c.hidden);
        // Hidden or not, the frame shows the same: the top layer, and the square only through it.
        Color centre = graphics->ReadPixel(25, 25), corner = graphics->ReadPixel(2, 2);
        if (c.hidden > 0) {
            EXPECT_EQ(centre, corner);
        }
        if (c.color.a < 1.0f || c.top == translucent.get()) {
            EXPECT_GT(centre.r, corner.r);
        }
    }
}

TEST(RenderOcclusionTest, AFlatUprightRectangleCoversThePixelsItsTrianglesWould) {
    // Fractional edges, cut to whole pixels the way the triangles are.
    const glm::vec4 rects[] = {
        {10.0f, 10.0f, 20.0f, 20.0f}, {10.4f, 10.6f, 20.4f, 20.6f}, {3.5f, 7.49f, 9.51f, 30.0f}};
    for (const glm::vec4& r : rects) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " " << r.z << "," << r.w);
        auto fill = Graphics::Headless(40, 40), triangles = Graphics::Headless(40, 40);
        ASSERT_TRUE(fill && triangles);
        for (Graphics* g : {fill.get(), triangles.get()}) g->Clear(Color::black());
        glm::vec2 corners[4];
        Corners(r.x, r.y, r.z, r.w, corners);
        {
            RenderContext context(*fill, glm::mat3(1.0f));
            context.DrawQuadScreen(nullptr, corners, {0, 0, 1, 1}, Color::white());
        }
        {
            RenderContext context(*triangles, glm::mat3(1.0f));
            const Vertex quad[4] = {{corners[0], {}, Color::white()},
                                    {corners[1], {}, Color::white()},
                                    {corners[2], {}, Color::white()},
                                    {corners[3], {}, Color::white()}};
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            context.DrawTrianglesScreen(nullptr, quad, indices);
        }
        int differing = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) differing += fill->ReadPixel(x, y).r != triangles->ReadPixel(x, y).r;
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace qe::test
