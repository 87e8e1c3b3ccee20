// A large picture drawn turned and held still is drawn from an upright copy from its second frame
// on: the frames must keep every pixel the turned triangles gave, and a picture that moves, or is
// not drawn for a frame, must never be shown from an old copy.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/detail/Graphics.h"
#include "engine/render/detail/RenderContext.h"
#include "engine/render/detail/StillPictures.h"

namespace qe::test {
namespace {

constexpr int kStillW = 320, kStillH = 240;

// Opaque stripes under everything, so a copy blended in the wrong place or way shows.
std::shared_ptr<Texture> StillBackdrop() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kStillW) * kStillH * 4);
    for (int y = 0; y < kStillH; ++y)
        for (int x = 0; x < kStillW; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kStillW + x) * 4];
            p[0] = static_cast<uint8_t>(x * 7), p[1] = static_cast<uint8_t>(y * 5), p[2] = 120, p[3] = 255;
        }
    return Texture::FromRGBA(kStillW, kStillH, rgba, "backdrop");
}

// A picture with soft edges (alpha falling off towards its rim) and texels that differ everywhere.
std::shared_ptr<Texture> StillPicture(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            const int rim = std::min({x, y, w - 1 - x, h - 1 - y});
            p[0] = static_cast<uint8_t>(x * 13 + y), p[1] = static_cast<uint8_t>(y * 11),
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = static_cast<uint8_t>(std::min(255, 40 + rim * 24));
        }
    return Texture::FromRGBA(w, h, rgba, "turned");
}

// The corners (bottom-left, bottom-right, top-right, top-left) of a w × h rectangle centred on
// (cx, cy), turned by `degrees`.
void TurnedCorners(float cx, float cy, float w, float h, float degrees, glm::vec2 (&out)[4]) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    const glm::vec2 local[4] = {{-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}, {-w / 2, -h / 2}};
    for (int i = 0; i < 4; ++i)
        out[i] = {cx + local[i].x * c - local[i].y * s, cy + local[i].x * s + local[i].y * c};
}

std::vector<uint32_t> FramePixels(Graphics& g) {
    SDL_Surface* s = g.frameSurface();
    std::vector<uint32_t> pixels(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * s->w],
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
    return pixels;
}

struct StillFrame {
    float cx, cy, degrees;
};

// Draws the backdrop and the picture at each place in turn, one frame each, and returns each frame.
std::vector<std::vector<uint32_t>> DrawStillFrames(Graphics& g, const Texture& picture, const Color& tint,
                                                   const std::vector<StillFrame>& frames, float w, float h) {
    auto backdrop = StillBackdrop();
    std::vector<std::vector<uint32_t>> shown;
    for (const StillFrame& f : frames) {
        {
            RenderContext context(g, glm::mat3(1.0f));
            const glm::vec2 full[4] = {{0, kStillH}, {kStillW, kStillH}, {kStillW, 0}, {0, 0}};
            context.DrawQuadScreen(backdrop.get(), full, {0, 0, 1, 1}, Color::white());
            glm::vec2 corners[4];
            TurnedCorners(f.cx, f.cy, w, h, f.degrees, corners);
            EXPECT_TRUE(context.DrawQuadScreen(&picture, corners, {0, 0, 1, 1}, tint));
        }
        shown.push_back(FramePixels(g));
        g.Present();
    }
    return shown;
}

int DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

TEST(StillPicturesTest, APictureHeldStillKeepsThePixelsOfItsTurn) {
    struct Case {
        const char* what;
        int textureW, textureH;
        float cx, cy, w, h, degrees;
        Color tint;
        bool defer;
    } cases[] = {
        {"in the middle of the screen", 200, 150, 160, 120, 200, 150, 27.6f, Color::white(), false},
        {"the same, frames drawn when read", 200, 150, 160, 120, 200, 150, 27.6f, Color::white(), true},
        {"past the top-left corner", 200, 200, 30, 20, 260, 260, 41.4f, Color::white(), false},
        {"past the bottom-right corner, magnified", 100, 100, 300, 230, 250, 250, 13.8f, Color::white(),
         false},
        {"tinted and half faded", 200, 150, 170, 110, 200, 150, 300.0f, Color{1.0f, 0.6f, 0.3f, 0.5f}, false},
        {"a wide picture cut for SDL's arithmetic", 4096, 16, 160, 120, 300, 300, 20.0f, Color::white(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = Graphics::Headless(kStillW, kStillH);
        ASSERT_TRUE(g);
        g->SetDeferFrames(c.defer);
        auto picture = StillPicture(c.textureW, c.textureH);
        const std::vector<StillFrame> frames(4, StillFrame{c.cx, c.cy, c.degrees});
        auto shown = DrawStillFrames(*g, *picture, c.tint, frames, c.w, c.h);
        EXPECT_EQ(g->stillPictures().copies(), 1u) << "the held picture is drawn from a copy";
        // The first frame drew the triangles themselves; the copy must give their very pixels.
        for (size_t i = 1; i < shown.size(); ++i)
            EXPECT_EQ(DifferingPixels(shown[0], shown[i]), 0) << "frame " << i;
        EXPECT_NE(shown[0], FramePixels(*Graphics::Headless(kStillW, kStillH)))
            << "the picture drew something";
    }
}

TEST(StillPicturesTest, APictureOnTheMoveOrGoneIsNeverDrawnFromAnOldCopy) {
    auto picture = StillPicture(200, 150);
    // Turning a little each frame, as the wheel under a finger, then resting, then moving again.
    std::vector<StillFrame> frames;
    for (int i = 0; i < 4; ++i) frames.push_back({160, 120, 10.0f + 0.5f * static_cast<float>(i)});
    for (int i = 0; i < 3; ++i) frames.push_back({160, 120, 11.5f});
    frames.push_back({161, 120, 11.5f});
    auto g = Graphics::Headless(kStillW, kStillH);
    ASSERT_TRUE(g);
    g->SetDeferFrames(false);
    auto shown = DrawStillFrames(*g, *picture, Color::white(), frames, 200, 150);
    // Each frame against the same frame drawn alone, as triangles, on a fresh screen.
    for (size_t i = 0; i < frames.size(); ++i) {
        auto alone = Graphics::Headless(kStillW, kStillH);
        auto once = DrawStillFrames(*alone, *picture, Color::white(), {frames[i]}, 200, 150);
        EXPECT_EQ(DifferingPixels(shown[i], once[0]), 0) << "frame " << i;
    }
    EXPECT_EQ(g->stillPictures().copies(), 0u) << "the picture moved in the last frame: no copy is kept";

    // A frame without the picture forgets it: when it comes back, it is turned afresh.
    DrawStillFrames(*g, *picture, Color::white(), {{160, 120, 11.5f}, {160, 120, 11.5f}}, 200, 150);
    EXPECT_EQ(g->stillPictures().copies(), 1u);
    {
        RenderContext context(*g, glm::mat3(1.0f));
        context.Clear(Color::black());
    }
    g->Present();
    EXPECT_EQ(g->stillPictures().size(), 0u);
}

TEST(StillPicturesTest, SmallOrUprightPicturesAreLeftAsTheyAre) {
    auto g = Graphics::Headless(kStillW, kStillH);
    ASSERT_TRUE(g);
    auto picture = StillPicture(64, 64);
    // A turned letter-sized picture turns cheaply enough every frame; an upright one is a copy anyway.
    DrawStillFrames(*g, *picture, Color::white(), std::vector<StillFrame>(3, StillFrame{100, 100, 20.0f}), 90,
                    90);
    DrawStillFrames(*g, *picture, Color::white(), std::vector<StillFrame>(3, StillFrame{160, 120, 0.0f}), 300,
                    200);
    EXPECT_EQ(g->stillPictures().size(), 0u);
}

}  // namespace
}  // namespace qe::test
