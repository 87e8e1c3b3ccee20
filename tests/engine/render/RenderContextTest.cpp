// A small picture stretched far past the screen (the fade's 16-pixel sprite scaled to cover any
// screen) must draw as a plain fill of its colour, without the renderer building the whole stretched
// picture in memory first.
#include <gtest/gtest.h>

#include <vector>

#include "TestEngine.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"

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

}  // namespace
}  // namespace qe::test
