// Large textured triangles on the software renderer: every pixel must show the texel the geometry
// maps it to, however big the triangle, the texture or the output scale.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/Graphics.h"
#include "engine/render/detail/RenderContext.h"

namespace qe::test {
namespace {

// Every texel holds its own coordinates: red the low bits of x, blue the low bits of y, green the
// high nibbles of both, so a pixel tells exactly which texel was drawn onto it.
std::shared_ptr<Texture> CoordinateTexture(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x & 0xFF);
            p[1] = static_cast<uint8_t>(((x >> 8) & 0xF) | (((y >> 8) & 0xF) << 4));
            p[2] = static_cast<uint8_t>(y & 0xFF);
            p[3] = 255;
        }
    return Texture::FromRGBA(w, h, rgba, "coordinates");
}

glm::ivec2 TexelOf(const Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    int g = byte(c.g);
    return {byte(c.r) | ((g & 0xF) << 8), byte(c.b) | ((g >> 4) << 8)};
}

struct Case {
    const char* what;
    int screenW, screenH;
    int outputScale;  // 1: headless surface; 2: a window twice the game screen, software-rendered
    int texW, texH;
    glm::vec2 center, halfSize;  // of the quad, in game-screen pixels
    float degrees;               // turned clockwise on screen
};

// Draws the whole texture on the quad and counts the pixels inside it (two pixels in from its edges,
// where rasterisers may differ) that show a texel other than the one the quad maps there. Every
// pixel is checked, so a one-pixel crack between triangles counts too.
int WrongPixels(Graphics& graphics, const Case& c, int& checked) {
    auto texture = CoordinateTexture(c.texW, c.texH);
    float a = glm::radians(c.degrees), cs = std::cos(a), sn = std::sin(a);
    auto place = [&](glm::vec2 local) {
        return c.center + glm::vec2(cs * local.x - sn * local.y, sn * local.x + cs * local.y);
    };
    const Vertex quad[4] = {
        {place({-c.halfSize.x, c.halfSize.y}), {0, 1}, Color::white()},
        {place({c.halfSize.x, c.halfSize.y}), {1, 1}, Color::white()},
        {place({c.halfSize.x, -c.halfSize.y}), {1, 0}, Color::white()},
        {place({-c.halfSize.x, -c.halfSize.y}), {0, 0}, Color::white()},
    };
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    graphics.Clear(Color::black());
    {
        RenderContext context(graphics, glm::mat3(1.0f));
        EXPECT_TRUE(context.DrawTrianglesScreen(texture.get(), quad, kIndices));
    }
    // A texel on either side of the exact one per output pixel, and one for rounding.
    float texelsPerPixel = std::max(c.texW / (2.0f * c.halfSize.x), c.texH / (2.0f * c.halfSize.y));
    float tolerance = texelsPerPixel / c.outputScale + 1.5f;
    int wrong = 0;
    checked = 0;
    for (int y = 0; y < c.screenH; ++y)
        for (int x = 0; x < c.screenW; ++x) {
            glm::vec2 d = glm::vec2(x + 0.5f, y + 0.5f) - c.center;
            glm::vec2 local{cs * d.x + sn * d.y, -sn * d.x + cs * d.y};
            if (std::fabs(local.x) > c.halfSize.x - 2.0f || std::fabs(local.y) > c.halfSize.y - 2.0f)
                continue;
            glm::vec2 expected{(local.x + c.halfSize.x) / (2.0f * c.halfSize.x) * c.texW,
                               (local.y + c.halfSize.y) / (2.0f * c.halfSize.y) * c.texH};
            glm::ivec2 got = TexelOf(graphics.ReadPixel(x, y));
            ++checked;
            if (std::fabs(got.x + 0.5f - expected.x) > tolerance ||
                std::fabs(got.y + 0.5f - expected.y) > tolerance)
                ++wrong;
        }
    return wrong;
}

class RenderLargeTriangleTest : public EngineTest {};

TEST_F(RenderLargeTriangleTest, BigTexturedTrianglesShowTheirWholePictureInPlace) {
    const Case cases[] = {
        // The title logo as a 16:9 screen shows it: a 2490-pixel texture on a quad about 1070 wide.
        {"a wide picture on a wide screen", 1600, 900, 1, 2490, 974, {800, 430}, {535, 210}, 0},
        {"a turned picture reaching off the screen", 1600, 900, 1, 1600, 1600, {800, 450}, {480, 480}, 30},
        {"a small texture stretched far off", 1024, 768, 1, 256, 256, {400, 300}, {3000, 2000}, 10},
        // Safe in game pixels, too large in the window's own: the output scale counts.
        {"a picture in a window drawn at twice the size", 512, 384, 2, 2490, 974, {256, 192}, {240, 140}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Graphics> graphics;
        if (c.outputScale == 1) {
            graphics = Graphics::Headless(c.screenW, c.screenH);
        } else {
            // The display-less video driver: its windows get SDL's software renderer, the case at
            // stake, where a real display would bring a GPU renderer that filters the texture.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
            graphics = Graphics::OpenWindow("test", c.screenW * c.outputScale, c.screenH * c.outputScale,
                                            c.screenW, c.screenH, false);
        }
        ASSERT_NE(graphics, nullptr) << log_.text();
        ASSERT_NEAR(graphics->pixelScale(), c.outputScale, 1e-4f);
        int checked = 0;
        int wrong = WrongPixels(*graphics, c, checked);
        EXPECT_GT(checked, 1000);
        EXPECT_EQ(wrong, 0) << "of " << checked << " pixels checked";
        graphics.reset();
        if (c.outputScale != 1) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        }
    }
}

}  // namespace
}  // namespace qe::test
