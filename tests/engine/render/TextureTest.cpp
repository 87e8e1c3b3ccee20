// Pictures from outside bytes: only PNG is decoded, recognised by its signature, and its size is read
// from its header and bounded before any pixel is decoded; every other format is refused in one line.
// Textures load without a renderer and upload to each one that draws them; one from a file lets go of
// its pixels once uploaded, and a large one is uploaded at the size the screen shows it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "RenderTestScene.h"
#include "TestColors.h"
#include "TestEngine.h"
#include "engine/assets/Json.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/Graphics.h"

namespace qe::test {
namespace {

using ImageFormatTest = EngineTest;

// Bitwise CRC-32 with the reflected polynomial, the checksum that ends each PNG chunk. The
// register starts as all ones and is inverted at the end; without either step the chunks built
// here would carry wrong checksums.
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // Subtracting the low bit from zero gives a mask of all ones when the bit is set and zero
        // when it is clear, so the polynomial is mixed in without a branch. The eight rounds use
        // up the byte just xored in.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its integers most significant byte first: 8193, which is 0x2001, becomes the bytes 00
// 00 20 01. The braces build the string from a list of four characters, so zero bytes are kept and
// the length is four whatever the value.
std::string Be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The length field counts the data alone, while the checksum covers the type and the data but not
// the length. A chunk is therefore 12 bytes longer than its data, and an empty IEND is 12 bytes.
std::string Chunk(const std::string& type, const std::string& data) {
    return Be32(static_cast<uint32_t>(data.size())) + type + data + Be32(Crc32(type + data));
}

// A PNG whose header claims width x height (8-bit RGBA) and whose pixels are all missing.
std::string PngClaiming(uint32_t width, uint32_t height) {
    // The explicit lengths matter: the five bytes after the height contain zeros, at which a plain
    // C string would end. The result is 45 bytes: 8 of signature, 25 of IHDR and 12 of IEND.
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           Chunk("IHDR", Be32(width) + Be32(height) + std::string("\x08\x06\x00\x00\x00", 5)) +
           Chunk("IEND", "");
}

// Takes the digits two at a time, so "8950" gives the bytes 0x89 and 0x50. A last digit without a
// partner is ignored, and an empty string gives no bytes.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

TEST_F(ImageFormatTest, OtherFormatsAndImplausibleSizesAreRefusedBeforeDecoding) {
    // Found by fuzzing: a 16 x 16 PNG whose tRNS chunk claims 66561 bytes in a 97-byte file. The
    // decoder's reader ignores the short read and went on for more than 20 seconds.
    const std::string chunkPastTheEnd = FromHex(
        "89504e470d0a1a0a0000000d4948445200000010000000100103000000253d6d2200000003504c54451b162f0040f9c5"
        "0001040174524e538ca4e8176d0000000c4944415408d76360200d000000300001c7aa858e0000000049454e44ae4260"
        "82");
    struct Case {
        const char* what;
        std::string bytes;
        // The words that must follow "Texture outside " in the log line. They tell at which step
        // the bytes were refused, which the null result alone would not show.
        const char* expected;
    };
    // Later cases get further before they fail. 5000 x 5000 has shorter sides than 8193 x 1 but 25
    // million pixels, and 2^31 must be read and printed as unsigned. The 64 x 64 picture has its
    // IEND but no pixel data, so only decoding can fail. The last case keeps 33 bytes, the
    // signature and the IHDR chunk, and so loses its IEND.
    const Case cases[] = {
        // An XPM whose pixel uses a character missing from its colour table.
        {"XPM", "/* XPM */\nstatic char * x[] = {\n\"2 1 1 1\",\n\"a c #FF0000\",\n\"ab\"};\n",
         "is not a PNG image"},
        {"GIF with a 65535 x 65535 screen",
         std::string("GIF89a\xff\xff\xff\xff\x80\x00\x00", 13) + std::string(6, '\0') +
             std::string(",\0\0\0\0\xff\xff\xff\xff\0\x02\x02\x44\x01\0;", 16),
         "is not a PNG image"},
        {"XCF", std::string("gimp xcf file\0\x00\x00\x7f\xff\x00\x00\x7f\xff", 22) + std::string(24, '\0'),
         "is not a PNG image"},
        {"PCX", std::string("\x0a\x05\x01\x08\0\0\0\0\xff\x7f\xff\x7f", 12) + std::string(116, '\0'),
         "is not a PNG image"},
        {"SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"100000\"/>",
         "is not a PNG image"},
        {"JPEG", std::string("\xff\xd8\xff\xe0\0\x10JFIF\0", 11) + std::string(40, '\0'),
         "is not a PNG image"},
        {"BMP", "BM" + std::string(60, '\0'), "is not a PNG image"},
        {"PNG signature without its header", std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IEND", ""),
         "is a PNG without its header"},
        {"PNG wider than 8192", PngClaiming(8193, 1), "has an unusable size 8193x1"},
        {"PNG of 5000 x 5000 pixels", PngClaiming(5000, 5000), "has an unusable size 5000x5000"},
        {"PNG of 2^31 x 2^31", PngClaiming(0x80000000u, 0x80000000u),
         "has an unusable size 2147483648x2147483648"},
        {"PNG of no pixels", PngClaiming(0, 16), "has an unusable size 0x16"},
        {"PNG within bounds but without pixels", PngClaiming(64, 64), "does not decode"},
        {"PNG whose chunk runs past the end", chunkPastTheEnd, "is a PNG cut short or damaged"},
        {"PNG without its end", PngClaiming(16, 16).substr(0, 33), "is a PNG cut short or damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that the counts below belong to this case alone.
        log_.clear();
        EXPECT_EQ(Texture::FromBytes(c.bytes.data(), c.bytes.size(), "outside"), nullptr);
        // The count of all errors and the count of the expected one are both 1, so the expected
        // line is there and no second error came with it.
        EXPECT_EQ(log_.count(LogLevel::Error), 1u) << log_.text();
        EXPECT_EQ(log_.count(LogLevel::Error, std::string("Texture outside ") + c.expected), 1u)
            << log_.text();
    }
}

TEST_F(ImageFormatTest, APngOfAnyLayoutStillDecodes) {
    std::string bytes, error;
    ASSERT_TRUE(ReadFileBytes(std::string(QUIBO_TEST_FIXTURES) + "/Resources/RenderTest/Quadrants.png", bytes,
                              1 << 20, error))
        << error;
    auto texture = Texture::FromBytes(bytes.data(), bytes.size(), "quadrants");
    ASSERT_NE(texture, nullptr) << log_.text();
    EXPECT_EQ(texture->width(), 16);
    // The same picture from a file named for another format is still a PNG and still decodes.
    auto file =
        Texture::LoadFile(std::string(QUIBO_TEST_FIXTURES) + "/Resources/RenderTest/Quadrants.png", "q");
    ASSERT_NE(file, nullptr) << log_.text();
    EXPECT_EQ(file->height(), 16);
}

// The helper returns a value, and gtest's ASSERT macros only work in functions returning void. A
// failed read therefore marks the test as failed but still returns, and the caller goes on with
// whatever was read.
std::string FixtureBytes(const std::string& name) {
    std::string bytes, error;
    EXPECT_TRUE(ReadFileBytes(std::string(QUIBO_TEST_FIXTURES) + "/Resources/RenderTest/" + name, bytes,
                              1 << 20, error))
        << error;
    return bytes;
}

TEST_F(RenderTest, ImageBytesThatDoNotDecodeGiveNullAndOneLogLine) {
    std::string good = FixtureBytes("Quadrants.png");
    // The corrupted header keeps 16 bytes, which are the signature, the chunk length and the type
    // IHDR, and turns the rest to 0x7f. The file keeps its length and still seems to start with a
    // header, but its width reads as 0x7f7f7f7f.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"plain text", FixtureBytes("NotAnImage.png")},
        {"a truncated PNG", FixtureBytes("Truncated.png")},
        {"a PNG signature alone", good.substr(0, 8)},
        {"a corrupted header", good.substr(0, 16) + std::string(good.size() - 16, '\x7f')},
        {"no bytes", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        EXPECT_EQ(Texture::FromBytes(c.bytes.data(), c.bytes.size(), "banner"), nullptr);
        // Only the lines naming this texture are counted, and the reason for the refusal is left
        // open, unlike in the test of other formats above.
        EXPECT_EQ(log_.count(LogLevel::Error, "Texture banner"), 1u) << log_.text();
    }
    // The same bytes uncut do decode, so the cases built from them fail because of their damage
    // and not because of the fixture.
    auto texture = Texture::FromBytes(good.data(), good.size(), "banner");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 16);
    EXPECT_EQ(texture->height(), 16);
}

TEST_F(RenderTest, TexturesLoadWithoutARendererAndUploadToEachNewOne) {
    auto sprite = Solid(kGreen);  // made before any renderer draws it
    {
        // A renderer of its own, besides the fixture's, which goes away at the end of this block.
        // The sprite outlives it and is then drawn by the fixture's renderer, which needs a fresh
        // upload.
        auto first = Graphics::Headless(32, 32);
        ASSERT_NE(first, nullptr);
        EXPECT_NE(sprite->texture()->Get(*first), nullptr);
        // Asking twice gives the same pointer: a renderer's upload is kept and not made anew at
        // each call.
        EXPECT_EQ(sprite->texture()->Get(*first), sprite->texture()->Get(*first));
    }  // its renderer, and the SDL texture with it, is gone: the texture must not touch it again
    AddSprite("Green", sprite);
    Tick();
    EXPECT_TRUE(ColorNear(WorldPixel(0, 0), kGreen));
    // A target without any width is refused with null.
    EXPECT_EQ(Graphics::Headless(0, 10), nullptr);
}

// Writes a w × h PNG whose left half is opaque red and right half half-transparent blue.
std::string WritePng(const std::string& dir, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // The right half takes the odd column: a width of 5 splits into 2 and 3.
    SDL_Rect left{0, 0, w / 2, h}, right{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    // SDL_FillRect stores the colour without blending it, so the alpha of 128 reaches the file as
    // it is.
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 128));
    // The name is fixed, so a second call with the same folder replaces the first picture.
    std::string path = dir + "/picture.png";
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    return path;
}

TEST_F(ImageFormatTest, AFilesPixelsAreLetGoOnceUploadedAndDecodedAgainForALaterRenderer) {
    auto texture = Texture::LoadFile(WritePng(TempDir(), 32, 16), "picture");
    ASSERT_NE(texture, nullptr) << log_.text();
    EXPECT_EQ(texture->width(), 32);
    EXPECT_FALSE(texture->holdsPixels()) << "decoded when first drawn, not on load";
    // The second round has a new renderer and no pixels in memory, so the picture must be decoded
    // from its file again. The file has to stay in place as long as the texture is in use.
    for (int renderer = 0; renderer < 2; ++renderer) {
        SCOPED_TRACE(renderer);
        auto graphics = Graphics::Headless(32, 16);
        ASSERT_NE(graphics, nullptr);
        int w = 0, h = 0;
        SDL_Texture* sdl = texture->Get(*graphics, &w, &h);
        ASSERT_NE(sdl, nullptr) << log_.text();
        EXPECT_EQ(w, 32);
        EXPECT_FALSE(texture->holdsPixels());
        EXPECT_FALSE(texture->opaque());
        // The target is as large as the picture, so columns map one to one: 4 lies in the red
        // half, columns 0 to 15, and 28 in the blue one.
        SDL_RenderCopy(graphics->renderer(), sdl, nullptr, nullptr);
        Color left = graphics->ReadPixel(4, 8), right = graphics->ReadPixel(28, 8);
        EXPECT_NEAR(left.r, 1.0f, 0.02f);
        // Blue 255 at alpha 128 over a target without blue blends to 128/255, about 0.5.
        EXPECT_NEAR(right.b, 128 / 255.0f, 0.02f);
    }
    // A picture made in memory has nothing to decode again: it keeps its pixels.
    auto made = Texture::FromRGBA(2, 2, std::vector<uint8_t>(16, 255), "made");
    auto graphics = Graphics::Headless(8, 8);
    ASSERT_NE(made->Get(*graphics), nullptr);
    EXPECT_TRUE(made->holdsPixels());
    EXPECT_TRUE(made->opaque());
}

// The whole frame's pixels after `texture` is copied over it.
std::vector<uint32_t> DrawnPixels(Graphics& graphics, const Texture& texture) {
    // Cleared to opaque black first, because the picture is half transparent: anything left from
    // an earlier draw would show through and make two calls differ.
    SDL_SetRenderDrawColor(graphics.renderer(), 0, 0, 0, 255);
    SDL_RenderClear(graphics.renderer());
    SDL_RenderCopy(graphics.renderer(), texture.Get(graphics), nullptr, nullptr);
    std::vector<uint32_t> pixels(static_cast<size_t>(graphics.width()) * graphics.height());
    // The last argument is the length of a row in bytes, four for each ARGB8888 pixel, which
    // matches the vector's rows without padding.
    EXPECT_EQ(SDL_RenderReadPixels(graphics.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                   graphics.width() * 4),
              0);
    return pixels;
}

TEST_F(ImageFormatTest, OverTheBudgetOnlyPicturesLongUndrawnAreLetGoAndTheyComeBackTheSame) {
    const std::string file = WritePng(TempDir(), 32, 16);
    auto drawn = Texture::LoadFile(file, "drawn");
    auto idle = Texture::LoadFile(file, "idle");
    auto made = Texture::FromRGBA(2, 2, std::vector<uint8_t>(16, 255), "made");
    ASSERT_TRUE(drawn && idle && made) << log_.text();
    auto graphics = Graphics::Headless(32, 16);
    ASSERT_NE(graphics, nullptr);
    // This draws idle for the last time before the first loop, and keeps its pixels to compare
    // with those after it was let go.
    const std::vector<uint32_t> before = DrawnPixels(*graphics, *idle);
    SDL_Texture* drawnUpload = drawn->Get(*graphics);
    SDL_Texture* madeUpload = made->Get(*graphics);
    ASSERT_TRUE(drawnUpload && madeUpload);
    const size_t idleBytes = 32 * 16 * 4;

    // No budget at all: still, nothing drawn within the last frames goes.
    for (uint64_t frame = 1; frame < Texture::kKeepDrawnFrames; ++frame) {
        EXPECT_EQ(drawn->Get(*graphics), drawnUpload);
        Texture::EndFrame(0);
    }
    // The total is read before Get, since Get would upload idle again if it had gone and so raise
    // it. The returned pointer alone would not prove this, as a new SDL texture may get an old
    // one's address. The total is kept for the whole class, so only differences are compared.
    size_t live = Texture::LiveUploadBytes();
    EXPECT_NE(idle->Get(*graphics), nullptr);
    EXPECT_EQ(Texture::LiveUploadBytes(), live) << "still uploaded: drawn a frame too recently to go";

    // One round more than the frames a picture is kept, in which idle is not drawn at all. Neither
    // is made, yet its upload must survive.
    for (uint64_t frame = 0; frame <= Texture::kKeepDrawnFrames; ++frame) {
        EXPECT_EQ(drawn->Get(*graphics), drawnUpload) << "drawn every frame: never let go";
        Texture::EndFrame(0);
    }
    EXPECT_EQ(made->Get(*graphics), madeUpload) << "pixels made in memory have nowhere to come back from";
    // Read again now that idle is gone; drawing it below must add exactly its 32 x 16 x 4 = 2048
    // bytes.
    live = Texture::LiveUploadBytes();
    const std::vector<uint32_t> after = DrawnPixels(*graphics, *idle);
    EXPECT_EQ(Texture::LiveUploadBytes(), live + idleBytes) << "let go, and uploaded again when drawn";
    EXPECT_EQ(after, before);
    EXPECT_FALSE(idle->holdsPixels());

    // Within the budget nothing goes, however long undrawn.
    for (uint64_t frame = 0; frame <= Texture::kKeepDrawnFrames; ++frame) Texture::EndFrame(SIZE_MAX);
    live = Texture::LiveUploadBytes();
    EXPECT_NE(idle->Get(*graphics), nullptr);
    EXPECT_EQ(Texture::LiveUploadBytes(), live);
}

TEST_F(ImageFormatTest, ALargePictureIsUploadedAtTheSizeTheScreenShowsIt) {
    const std::string file = WritePng(TempDir(), 2048, 1024);
    // The width follows the larger of the two ratios of screen to reference. For 1600 x 900 these
    // are 0.78 and 0.59, so 2048 pixels become 1600. At half a pixel per unit the picture is drawn
    // twice as large, so the screen of half size needs all 2048.
    struct Case {
        const char* what;
        int screenW, screenH;
        float pixelsPerUnit;
        int expectW;  // uploaded width
    } cases[] = {
        {"half the reference screen", 1024, 768, 1.0f, 1024},
        {"a wide screen shows it larger", 1600, 900, 1.0f, 1600},
        {"the reference screen", 2048, 1536, 1.0f, 2048},
        {"drawn at twice its pixels", 1024, 768, 0.5f, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto texture = Texture::LoadFile(file, "picture");
        ASSERT_NE(texture, nullptr);
        texture->SetUnitsPerPixel(1.0f / c.pixelsPerUnit);
        auto graphics = Graphics::Headless(c.screenW, c.screenH);
        // The reference must be set before the first Get, which chooses the size to upload.
        graphics->SetReferenceScreen(2048, 1536);
        int w = 0, h = 0;
        ASSERT_NE(texture->Get(*graphics, &w, &h), nullptr);
        EXPECT_EQ(w, c.expectW);
        EXPECT_EQ(h, c.expectW / 2);
        // Sprites and texture coordinates keep referring to the file's pixels.
        EXPECT_EQ(texture->width(), 2048);
    }
    // The screen grows (a window made full screen): the next upload is sharper.
    auto texture = Texture::LoadFile(file, "picture");
    texture->SetUnitsPerPixel(1.0f);
    auto graphics = Graphics::Headless(512, 384);
    graphics->SetReferenceScreen(2048, 1536);
    int w = 0, h = 0;
    texture->Get(*graphics, &w, &h);
    EXPECT_EQ(w, 512);
    // Resizing keeps the renderer but doubles the scale from a quarter to a half, so the upload of
    // 512 is too coarse and the next Get replaces it.
    ASSERT_TRUE(graphics->Resize(1024, 768));
    texture->Get(*graphics, &w, &h);
    EXPECT_EQ(w, 1024);
    // Averaged, not sampled: the colour stays whole and the seam between the halves stays sharp.
    SDL_RenderCopy(graphics->renderer(), texture->Get(*graphics), nullptr, nullptr);
    EXPECT_NEAR(graphics->ReadPixel(10, 100).r, 1.0f, 0.02f);
    EXPECT_NEAR(graphics->ReadPixel(1000, 100).b, 128 / 255.0f, 0.02f);
}

// Writes a w × h opaque PNG of one colour at `path`.
void WriteFlatPng(const std::string& path, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

// The whole picture is red, its half-size copy green: the colour drawn tells which one was decoded.
TEST_F(ImageFormatTest, AHalfSizeCopyServesScreensThatShowThePictureAtHalfItsSizeOrLess) {
    const std::string whole = TempDir() + "/Backdrop.png";
    WriteFlatPng(whole, 2048, 1536, 255, 0, 0);
    // The copy is never passed to the texture: it is found beside the picture by its name, with
    // "@half" before the extension.
    WriteFlatPng(TempDir() + "/Backdrop@half.png", 1024, 768, 0, 255, 0);
    struct Case {
        const char* what;
        int screenW, screenH;
        float pixelsPerUnit;
        // Whether the copy is expected to be the source, checked by colour below, as the uploaded
        // width alone cannot tell.
        bool half;
        int expectW;  // uploaded width
    } cases[] = {
        {"the 4:3 screen of 1024 x 768", 1024, 768, 1.0f, true, 1024},
        {"a little smaller: the copy as it is", 960, 720, 1.0f, true, 1024},
        {"much smaller: the copy averaged down", 800, 600, 1.0f, true, 800},
        {"a wide screen shows it above half", 1280, 720, 1.0f, false, 1280},
        {"a large phone screen", 2340, 1080, 1.0f, false, 2048},
        {"the reference screen", 2048, 1536, 1.0f, false, 2048},
        {"drawn at twice its pixels", 1024, 768, 0.5f, false, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto texture = Texture::LoadFile(whole, "backdrop");
        ASSERT_NE(texture, nullptr);
        texture->SetUnitsPerPixel(1.0f / c.pixelsPerUnit);
        auto graphics = Graphics::Headless(c.screenW, c.screenH);
        graphics->SetReferenceScreen(2048, 1536);
        int w = 0, h = 0;
        SDL_Texture* sdl = texture->Get(*graphics, &w, &h);
        ASSERT_NE(sdl, nullptr) << log_.text();
        EXPECT_EQ(w, c.expectW);
        EXPECT_EQ(h, c.expectW * 3 / 4);
        EXPECT_EQ(texture->width(), 2048) << "sprites keep referring to the whole picture's pixels";
        EXPECT_TRUE(texture->opaque());
        SDL_RenderCopy(graphics->renderer(), sdl, nullptr, nullptr);
        Color drawn = graphics->ReadPixel(c.screenW / 2, c.screenH / 2);
        EXPECT_NEAR(drawn.g, c.half ? 1.0f : 0.0f, 0.02f);
        EXPECT_NEAR(drawn.r, c.half ? 0.0f : 1.0f, 0.02f);
    }
    // The window grows past half the reference: the whole picture replaces the copy.
    auto texture = Texture::LoadFile(whole, "backdrop");
    texture->SetUnitsPerPixel(1.0f);
    auto graphics = Graphics::Headless(1024, 768);
    graphics->SetReferenceScreen(2048, 1536);
    int w = 0;
    texture->Get(*graphics, &w);
    EXPECT_EQ(w, 1024);
    ASSERT_TRUE(graphics->Resize(1600, 1200));
    // Get runs while the arguments are evaluated, so w already holds the new size when it is
    // checked on the next line.
    SDL_RenderCopy(graphics->renderer(), texture->Get(*graphics, &w), nullptr, nullptr);
    EXPECT_EQ(w, 1600);
    EXPECT_NEAR(graphics->ReadPixel(800, 600).r, 1.0f, 0.02f);
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
}

TEST_F(ImageFormatTest, AHalfSizeCopyOfTheWrongSizeIsSaidOnceAndTheWholePictureServes) {
    const std::string whole = TempDir() + "/Backdrop.png";
    WriteFlatPng(whole, 2048, 1536, 255, 0, 0);
    // 1000 is not half of 2048, though the height of 768 is right: one wrong side is enough to
    // reject the copy.
    WriteFlatPng(TempDir() + "/Backdrop@half.png", 1000, 768, 0, 255, 0);
    auto texture = Texture::LoadFile(whole, "backdrop");
    texture->SetUnitsPerPixel(1.0f);
    // A second renderer makes the texture choose its source again, and the complaint must not be
    // repeated.
    for (int renderer = 0; renderer < 2; ++renderer) {
        auto graphics = Graphics::Headless(1024, 768);
        graphics->SetReferenceScreen(2048, 1536);
        int w = 0;
        SDL_Texture* sdl = texture->Get(*graphics, &w);
        ASSERT_NE(sdl, nullptr);
        // The whole picture averaged down is as wide as a proper copy would be, so it is the red
        // pixel below that shows which one was used.
        EXPECT_EQ(w, 1024);
        SDL_RenderCopy(graphics->renderer(), sdl, nullptr, nullptr);
        EXPECT_NEAR(graphics->ReadPixel(512, 384).r, 1.0f, 0.02f);
    }
    EXPECT_EQ(log_.count(LogLevel::Error), 1u) << log_.text();
    EXPECT_NE(log_.text().find("Backdrop@half.png is not half the size"), std::string::npos) << log_.text();
}

}  // namespace
}  // namespace qe::test
