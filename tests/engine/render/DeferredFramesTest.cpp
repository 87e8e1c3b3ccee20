// Deferred headless frames: what is read must be exactly what drawing every frame as it went gives,
// whatever happened between the drawing and the read, and a frame nobody reads is never rasterised.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/detail/Graphics.h"
#include "engine/render/detail/RenderContext.h"

namespace qe::test {
namespace {

constexpr int kW = 64, kH = 48;

// A picture whose every pixel differs in colour and alpha, so a wrong texel, a lost blend or a copy
// drawn in the wrong order all show.
std::shared_ptr<Texture> Pattern(int w, int h, bool opaque) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 37), p[1] = static_cast<uint8_t>(y * 53);
            p[2] = static_cast<uint8_t>((x + y) * 11),
            p[3] = opaque ? 255 : static_cast<uint8_t>(60 + (x * y) % 190);
        }
    return Texture::FromRGBA(w, h, rgba, "pattern");
}

void Rect(float x0, float y0, float x1, float y1, glm::vec2 (&out)[4]) {
    out[0] = {x0, y1}, out[1] = {x1, y1}, out[2] = {x1, y0}, out[3] = {x0, y0};
}

struct Pictures {
    std::shared_ptr<Texture> opaque = Pattern(16, 16, true);
    std::shared_ptr<Texture> translucent = Pattern(12, 10, false);
};

// A whole frame: background, an opaque copy, a translucent rotated quad (triangles) and a
// translucent mirrored copy.
void FullFrame(Graphics& g, const Pictures& p, float shift) {
    RenderContext c(g, glm::mat3(1.0f));
    c.Clear(Color{0.1f, 0.3f, 0.6f, 1.0f});
    glm::vec2 q[4];
    Rect(4 + shift, 4, 36 + shift, 28, q);
    c.DrawQuadScreen(p.opaque.get(), q, {0, 0, 1, 1}, Color::white());
    const glm::vec2 turned[4] = {{20 + shift, 40}, {50, 30 + shift}, {40, 5}, {10 + shift, 15}};
    c.DrawQuadScreen(p.translucent.get(), turned, {0, 0, 1, 1}, Color{1.0f, 0.8f, 0.6f, 0.7f});
    Rect(58, 10 + shift, 30, 44, q);  // right before left: mirrored
    c.DrawQuadScreen(p.translucent.get(), q, {0, 0, 1, 1}, Color::white());
}

// Drawing over what is there: a translucent fill and a translucent copy, no background.
void Over(Graphics& g, const Pictures& p, float shift) {
    RenderContext c(g, glm::mat3(1.0f));
    glm::vec2 q[4];
    Rect(0, 10 + shift, 40, 30, q);
    c.DrawQuadScreen(nullptr, q, {0, 0, 1, 1}, Color{0.9f, 0.2f, 0.1f, 0.5f});
    Rect(30 + shift, 20, 60, 46, q);
    c.DrawQuadScreen(p.translucent.get(), q, {0, 0, 1, 1}, Color{0.5f, 1.0f, 1.0f, 0.8f});
}

::testing::AssertionResult SamePixels(Graphics& a, Graphics& b) {
    SDL_Surface *sa = a.frameSurface(), *sb = b.frameSurface();
    if (sa->w != sb->w || sa->h != sb->h) return ::testing::AssertionFailure() << "sizes differ";
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < sa->h; ++y)
        for (int x = 0; x < sa->w; ++x) {
            Uint32 pa = static_cast<const Uint32*>(sa->pixels)[y * (sa->pitch / 4) + x];
            Uint32 pb = static_cast<const Uint32*>(sb->pixels)[y * (sb->pitch / 4) + x];
            if (pa == pb) continue;
            if (differing++ == 0) firstX = x, firstY = y;
        }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " pixels differ, the first at " << firstX << "," << firstY;
}

TEST(DeferredFramesTest, ReadsGiveThePixelsOfDrawingAsItGoes) {
    Pictures p;
    struct Case {
        const char* what;
        std::function<void(Graphics&)> run;
    } cases[] = {
        {"frames drawn over the last one without a background",
         [&](Graphics& g) {
             FullFrame(g, p, 0);
             g.Present();
             Over(g, p, 0);
             g.Present();
             Over(g, p, 3);
             g.Present();
         }},
        {"a later frame with a background of its own hides the one before",
         [&](Graphics& g) {
             FullFrame(g, p, 0);
             g.Present();
             FullFrame(g, p, 5);
             g.Present();
         }},
        {"a read between two contexts of one frame, as drawn so far",
         [&](Graphics& g) {
             FullFrame(g, p, 0);
             g.Present();
             FullFrame(g, p, 2);
             g.ReadPixel(0, 0);
             Over(g, p, 1);
             g.Present();
         }},
        {"the frame cleared directly, then drawn over",
         [&](Graphics& g) {
             FullFrame(g, p, 0);
             g.Present();
             g.Clear(Color{0.5f, 0.5f, 0.2f, 0.6f});
             Over(g, p, 0);
             g.Present();
         }},
        {"the screen resized with a frame pending",
         [&](Graphics& g) {
             FullFrame(g, p, 0);
             g.Present();
             ASSERT_TRUE(g.Resize(kW - 8, kH + 4));
             Over(g, p, 2);
             g.Present();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto immediate = Graphics::Headless(kW, kH), deferred = Graphics::Headless(kW, kH);
        ASSERT_TRUE(immediate && deferred);
        ASSERT_TRUE(immediate->SetDeferFrames(false));
        ASSERT_TRUE(deferred->SetDeferFrames(true));
        c.run(*immediate);
        c.run(*deferred);
        EXPECT_TRUE(SamePixels(*immediate, *deferred));
    }
}

TEST(DeferredFramesTest, APictureUploadedAgainSharperStillDrawsThePendingFrame) {
    // A large picture is uploaded small for a small screen; once the reference screen no longer asks
    // for that, its next use uploads it again at full size and frees the small upload, which the
    // pending frame still draws from.
    auto big = Pattern(1024, 1024, false);
    big->SetUnitsPerPixel(1.0f);
    Pictures p;
    auto frame = [&](Graphics& g, bool background) {
        RenderContext c(g, glm::mat3(1.0f));
        if (background) c.Clear(Color::black());
        glm::vec2 q[4];
        Rect(background ? 2.0f : 30.0f, 3, background ? 34.0f : 62.0f, 40, q);
        c.DrawQuadScreen(big.get(), q, {0, 0, 1, 1}, Color::white());
    };
    auto immediate = Graphics::Headless(kW, kH), deferred = Graphics::Headless(kW, kH);
    ASSERT_TRUE(immediate && deferred);
    immediate->SetDeferFrames(false);
    deferred->SetDeferFrames(true);
    for (Graphics* g : {immediate.get(), deferred.get()}) {
        g->SetReferenceScreen(2048, 1536);
        frame(*g, true);
        g->Present();
        g->SetReferenceScreen(0, 0);
        frame(*g, false);
        g->Present();
    }
    EXPECT_TRUE(SamePixels(*immediate, *deferred));
}

TEST(DeferredFramesTest, AFrameIsCountedWhenDrawnAndRasterisedOnlyWhenRead) {
    Pictures p;
    auto immediate = Graphics::Headless(kW, kH), deferred = Graphics::Headless(kW, kH);
    ASSERT_TRUE(immediate && deferred);
    immediate->SetDeferFrames(false);
    deferred->SetDeferFrames(true);
    struct Counts {
        int draws, triangles, hidden;
    };
    auto draw = [&](Graphics& g) {
        RenderContext c(g, glm::mat3(1.0f));
        c.Clear(Color::white());  // hidden by the opaque picture over the whole screen
        glm::vec2 q[4];
        Rect(0, 0, kW, kH, q);
        c.DrawQuadScreen(p.opaque.get(), q, {0, 0, 1, 1}, Color::white());
        const glm::vec2 turned[4] = {{20, 40}, {50, 30}, {40, 5}, {10, 15}};
        c.DrawQuadScreen(p.translucent.get(), turned, {0, 0, 1, 1}, Color::white());
        c.Flush();
        Counts counts{c.drawCalls(), c.triangleCount(), c.hiddenDraws()};
        g.Present();
        return counts;
    };
    Counts a = draw(*immediate), b = draw(*deferred);
    EXPECT_EQ(a.draws, b.draws);
    EXPECT_EQ(a.triangles, b.triangles);
    EXPECT_EQ(a.hidden, b.hidden);
    EXPECT_EQ(b.draws, 2);
    EXPECT_EQ(b.hidden, 1);

    // Nothing has reached the deferred surface yet: it is still the fresh surface's transparent black.
    const SDL_Surface* unread = deferred->drawingSurface();
    std::vector<uint8_t> zero(static_cast<size_t>(unread->pitch) * unread->h, 0);
    EXPECT_EQ(std::memcmp(unread->pixels, zero.data(), zero.size()), 0);
    EXPECT_EQ(deferred->ReadPixel(0, 0), immediate->ReadPixel(0, 0));
    EXPECT_TRUE(SamePixels(*immediate, *deferred));

    // Turning deferring off puts what is pending on the surface first.
    draw(*deferred);
    Over(*deferred, p, 0);
    deferred->SetDeferFrames(false);
    draw(*immediate);
    Over(*immediate, p, 0);
    EXPECT_TRUE(SamePixels(*immediate, *deferred));
}

}  // namespace
}  // namespace qe::test
