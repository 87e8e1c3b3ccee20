// Pictures drawn straight into the headless frame must look as SDL's software renderer draws them:
// each case draws one upright copy through the render context and the same copy through SDL on a
// second headless frame, over the same translucent background, and compares every pixel. Mirrored
// copies must equal SDL's copy of the mirrored picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/detail/Graphics.h"
#include "engine/render/detail/PixelBlitter.h"
#include "engine/render/detail/RenderContext.h"

namespace qe::test {
namespace {

constexpr int kFrameW = 96, kFrameH = 72;
const Color kUnder{0.3f, 0.55f, 0.8f, 0.6f};  // translucent, so the frame's alpha is blended too

// A picture with every kind of pixel a sprite has: clear, opaque and soft edges, in varied colours.
std::vector<uint8_t> Picture(int w, int h, bool opaque, bool mirrored = false) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = mirrored ? w - 1 - x : x;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Integer division keeps the ramp under 255: with w 40 the last column gives 39 * 255
            // / 40 = 248.
            p[0] = static_cast<uint8_t>(sx * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = static_cast<uint8_t>((sx * 7 + y * 13) & 0xFF);
            // The tests run in order, so a pixel matching both is clear. In row 0, x 0 gives alpha
            // 0, x 4 gives 255 (4 % 5 is not 0, 12 % 4 is) and x 1 gives 37. Clear pixels keep
            // their colour bytes, so a copy that ignored alpha would show.
            p[3] = opaque ? 255
                          : static_cast<uint8_t>((sx + 2 * y) % 5 == 0       ? 0
                                                 : (sx * 3 + y * 5) % 4 == 0 ? 255
                                                                             : (sx * 37 + y * 11) & 0xFF);
        }
    return rgba;
}

// Repacks RGBA bytes as ARGB8888 words by shifting, which holds on either byte order: 10, 20, 30,
// 255 becomes 0xFF0A141E. The caller owns the surface and must free it.
SDL_Surface* ToSurface(int w, int h, const std::vector<uint8_t>& rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // The pitch is in bytes and may include row padding, so rows are stepped by pitch / 4
            // words instead of by w.
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                (Uint32{p[3]} << 24) | (Uint32{p[0]} << 16) | (Uint32{p[1]} << 8) | p[2];
        }
    return s;
}

// All zeros means equal frames, but DrawBoth also returns that when its setup fails; by then a
// failed EXPECT has already marked the test.
struct Difference {
    int pixels = 0;   // that differ at all
    int largest = 0;  // channel difference, 0 to 255
};

// Reads the surfaces' memory directly, so drawing on both frames must be finished first. Each
// surface is stepped by its own pitch, and both must hold 32-bit pixels in the same channel order.
Difference Compare(Graphics& a, Graphics& b) {
    Difference d;
    SDL_Surface *sa = a.frameSurface(), *sb = b.frameSurface();
    for (int y = 0; y < kFrameH; ++y)
        for (int x = 0; x < kFrameW; ++x) {
            Uint32 pa = static_cast<const Uint32*>(sa->pixels)[y * (sa->pitch / 4) + x];
            Uint32 pb = static_cast<const Uint32*>(sb->pixels)[y * (sb->pitch / 4) + x];
            int most = 0;
            // Takes the four channels one by one, alpha included: 0x80FF0000 against 0x80FD0001
            // differs by 2 and by 1, so it counts as one pixel with a largest difference of 2.
            for (int shift = 0; shift < 32; shift += 8)
                most = std::max(most, std::abs(static_cast<int>((pa >> shift) & 0xFF) -
                                               static_cast<int>((pb >> shift) & 0xFF)));
            d.pixels += most > 0;
            d.largest = std::max(d.largest, most);
        }
    return d;
}

// The destination is in frame pixels and may be fractional or reach off the frame; the source must
// lie inside the texture. The mirror flags come last with defaults, so upright cases can leave
// them out.
struct CopyCase {
    const char* what;
    int texW, texH;
    bool opaque;
    SDL_Rect src;  // of the texture
    SDL_FRect dst;
    Color color;
    bool mirrorX = false, mirrorY = false;
};

// Draws the case through the render context (directly into the frame) and through SDL, which is
// given the mirrored picture where the case mirrors.
Difference DrawBoth(const CopyCase& c) {
    auto direct = Graphics::Headless(kFrameW, kFrameH), sdl = Graphics::Headless(kFrameW, kFrameH);
    EXPECT_TRUE(direct && sdl);
    if (!direct || !sdl) return {};
    // The comparison is meant to set direct pixel writing against SDL, so the frame must offer it.
    EXPECT_TRUE(direct->directPixels());
    direct->Clear(kUnder);
    sdl->Clear(kUnder);
    auto texture = Texture::FromRGBA(c.texW, c.texH, Picture(c.texW, c.texH, c.opaque), "picture");
    {
        RenderContext context(*direct, glm::mat3(1.0f));
        const float x0 = c.dst.x, y0 = c.dst.y, x1 = c.dst.x + c.dst.w, y1 = c.dst.y + c.dst.h;
        // Mirroring swaps the corners and leaves the texture coordinates alone. For a destination
        // at x 20, 40 wide, mirrorX gives l = 60 and r = 20, so the picture's left edge lands on
        // the right.
        const float l = c.mirrorX ? x1 : x0, r = c.mirrorX ? x0 : x1, t = c.mirrorY ? y1 : y0,
                    b = c.mirrorY ? y0 : y1;
        const glm::vec2 corners[4] = {{l, b}, {r, b}, {r, t}, {l, t}};
        // Left, top, right and bottom as fractions of the texture: the atlas case, {16, 8, 24, 40}
        // of 64 by 64, gives 0.25, 0.125, 0.625, 0.75.
        const glm::vec4 uv{static_cast<float>(c.src.x) / c.texW, static_cast<float>(c.src.y) / c.texH,
                           static_cast<float>(c.src.x + c.src.w) / c.texW,
                           static_cast<float>(c.src.y + c.src.h) / c.texH};
        EXPECT_TRUE(context.DrawQuadScreen(texture.get(), corners, uv, c.color));
        // Submits what the context has queued before its counters are read.
        context.Flush();
        EXPECT_EQ(context.drawCalls(), 1);
        EXPECT_EQ(context.triangleCount(), 2);  // one copy, not two triangles
    }
    std::vector<uint8_t> pixels = Picture(c.texW, c.texH, c.opaque);
    if (c.mirrorX || c.mirrorY) {
        // Flips the whole texture, not just the source rectangle, which is why the rectangle
        // itself is moved to match further down.
        std::vector<uint8_t> m(pixels.size());
        for (int y = 0; y < c.texH; ++y)
            for (int x = 0; x < c.texW; ++x)
                for (int k = 0; k < 4; ++k)
                    m[(static_cast<size_t>(y) * c.texW + x) * 4 + k] =
                        pixels[(static_cast<size_t>(c.mirrorY ? c.texH - 1 - y : y) * c.texW +
                                (c.mirrorX ? c.texW - 1 - x : x)) *
                                   4 +
                               k];
        pixels = m;
    }
    SDL_Surface* surface = ToSurface(c.texW, c.texH, pixels);
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl->renderer(), surface);
    SDL_FreeSurface(surface);
    EXPECT_TRUE(t);
    if (!t) return {};
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(v * 255.0f)); };
    // Replacing pixels is right only if neither the texture nor the colour lets the background
    // through; an opaque picture at alpha 95 must still blend. The mode is set explicitly because
    // SDL picks one from the surface otherwise.
    SDL_SetTextureBlendMode(t, c.opaque && c.color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, byte(c.color.r), byte(c.color.g), byte(c.color.b));
    SDL_SetTextureAlphaMod(t, byte(c.color.a));
    SDL_Rect src = c.src;
    // Finds the same texels in the flipped texture: x 16, width 24 of 64 would move to 64 - 16 -
    // 24 = 24. A source covering the full width stays at 0.
    if (c.mirrorX) src.x = c.texW - c.src.x - c.src.w;
    if (c.mirrorY) src.y = c.texH - c.src.y - c.src.h;
    SDL_RenderCopyF(sdl->renderer(), t, &src, &c.dst);
    // SDL may batch render commands, and Compare reads the surface without going through the
    // renderer, so the copy has to be carried out now.
    SDL_RenderFlush(sdl->renderer());
    SDL_DestroyTexture(t);
    return Compare(*direct, *sdl);
}

// Runs the cases under both scaling hints and accepts no differing pixel, not even a rounding step
// of one in a channel.
TEST(RenderDirectCopyTest, AnUprightCopyDrawsWhatSdlDraws) {
    const Color white = Color::white(), faded{1, 1, 1, 95 / 255.0f}, tinted{0.9f, 0.3f, 0.6f, 1.0f},
                tintedFaded{0.2f, 1.0f, 0.7f, 0.5f};
    const CopyCase cases[] = {
        {"pixel for pixel", 40, 30, false, {0, 0, 40, 30}, {20, 10, 40, 30}, white},
        {"pixel for pixel, faded", 40, 30, false, {0, 0, 40, 30}, {20, 10, 40, 30}, faded},
        {"pixel for pixel, tinted and faded", 40, 30, false, {0, 0, 40, 30}, {20, 10, 40, 30}, tintedFaded},
        {"halved, as the buttons are", 80, 60, false, {0, 0, 80, 60}, {5, 5, 40, 30}, white},
        {"shrunk by an odd ratio, faded, as a pulsing frame",
         313,
         364,
         false,
         {0, 0, 313, 364},
         {8.7f, 3.6f, 61.3f, 64.2f},
         faded},
        {"grown, tinted", 17, 13, false, {0, 0, 17, 13}, {10, 10, 70, 50}, tinted},
        {"shrunk and faded, as a particle",
         128,
         128,
         false,
         {0, 0, 128, 128},
         {30.4f, 20.9f, 35, 35},
         tintedFaded},
        {"a part of a texture, as from an atlas", 64, 64, false, {16, 8, 24, 40}, {30, 10, 24, 40}, white},
        {"opaque, replacing the frame's pixels", 48, 36, true, {0, 0, 48, 36}, {10, 10, 48, 36}, white},
        {"opaque, shrunk, replacing", 192, 144, true, {0, 0, 192, 144}, {0, 0, 96, 72}, white},
        {"opaque but faded, so blended", 48, 36, true, {0, 0, 48, 36}, {10, 10, 48, 36}, faded},
        {"cut by the left and top edges", 40, 30, false, {0, 0, 40, 30}, {-13.5f, -7.2f, 40, 30}, white},
        {"cut by the right and bottom edges", 40, 30, false, {0, 0, 40, 30}, {70.6f, 55.1f, 40, 30}, faded},
        {"shrunk and cut by the left edge", 128, 128, false, {0, 0, 128, 128}, {-20, 10, 50, 50}, faded},
        {"grown and cut by the bottom and right edges",
         20,
         20,
         false,
         {0, 0, 20, 20},
         {60, 40, 50, 50},
         tinted},
        {"mirrored left to right", 40, 30, false, {0, 0, 40, 30}, {20, 10, 40, 30}, white, true},
        {"mirrored upside down, shrunk by an odd ratio",
         61,
         47,
         false,
         {0, 0, 61, 47},
         {11, 7, 37, 29},
         faded,
         false,
         true},
        {"mirrored both ways, grown and cut by an edge",
         23,
         19,
         false,
         {0, 0, 23, 19},
         {-9, 30, 60, 50},
         tinted,
         true,
         true},
    };
    // Textures take their scaling from the hint when made: a filtered one is left to SDL, and drawn
    // mirrored as triangles (as before), which SDL's mirrored copy would not match.
    const char* before = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    // Copied because setting the hint can free the string SDL_GetHint returned; afterwards the old
    // pointer is only tested for null.
    const std::string kept = before ? before : "";
    for (const char* quality : {"nearest", "linear"}) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality);
        for (const CopyCase& c : cases) {
            // Comparing through std::string checks the text rather than the addresses of two
            // literals.
            if (quality == std::string("linear") && (c.mirrorX || c.mirrorY)) continue;
            SCOPED_TRACE(testing::Message() << c.what << ", " << quality);
            Difference d = DrawBoth(c);
            EXPECT_EQ(d.pixels, 0) << "largest channel difference " << d.largest;
        }
    }
    // Null is passed if no hint was set before, so later tests in the process don't inherit
    // "linear".
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, before ? kept.c_str() : nullptr);
}

// Calls PixelBlitter::Draw itself, with no render context in between that could drop such copies
// first.
TEST(RenderDirectCopyTest, NothingOffTheFrameOrOfNoSizeIsDrawn) {
    auto graphics = Graphics::Headless(kFrameW, kFrameH);
    ASSERT_TRUE(graphics);
    std::vector<uint8_t> rgba(8 * 8 * 4, 255);
    // Opaque red in ARGB order, so a stray pixel shows up in the red channel of the black frame.
    std::vector<uint32_t> source(8 * 8, 0xFFFF0000u);
    // Borrows the surface's memory, so graphics must outlive it. The pitch is passed in bytes.
    const PixelBlitter::Frame frame{static_cast<uint32_t*>(graphics->frameSurface()->pixels),
                                    graphics->frameSurface()->pitch, kFrameW, kFrameH};
    // The first two only just miss: x -8 with width 8 ends at column -1, and y 72 is the first row
    // below the frame.
    struct Case {
        const char* what;
        int x, y, w, h;
    } cases[] = {{"left of the frame", -8, 10, 8, 8},
                 {"below it", 10, kFrameH, 8, 8},
                 {"far past a corner", 5000, 5000, 8, 8},
                 {"no width", 10, 10, 0, 8},
                 {"a negative height", 10, 10, 8, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing for each case keeps one case's stray pixels from being counted in the next.
        graphics->Clear(Color::black());
        PixelBlitter::Copy copy;
        // The source stays a valid 8 by 8 picture throughout, with rows of 32 bytes, so only the
        // destination varies between cases.
        copy.source = source.data();
        copy.sourcePitchBytes = 8 * 4;
        copy.srcW = copy.srcH = 8;
        copy.dstX = c.x, copy.dstY = c.y, copy.dstW = c.w, copy.dstH = c.h;
        PixelBlitter::Draw(frame, copy);
        int drawn = 0;
        for (int y = 0; y < kFrameH; ++y)
            for (int x = 0; x < kFrameW; ++x) drawn += graphics->ReadPixel(x, y).r > 0.0f;
        EXPECT_EQ(drawn, 0);
    }
}

}  // namespace
}  // namespace qe::test
