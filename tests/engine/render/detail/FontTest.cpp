// Fonts from bytes that are no font or whose metrics are absurd, a font asked for under the wrong
// extension, and texts measured before they are rendered: a text over the limits is refused before
// SDL2_ttf allocates its surface, one within them is drawn at exactly the size measured.
#include <SDL.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>

#include "engine/render/TextRendererFixture.h"
#include "engine/render/detail/Font.h"

namespace qe::test {
namespace {

std::string FontFixtureBytes(const std::string& file) {
    std::ifstream in(std::string(QUIBO_TEST_FIXTURES) + "/Resources/" + file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One vertical metric of a font file set to `value`: a 16-bit field at `offset` in table `tag`.
struct MetricPatch {
    const char* tag;
    size_t offset;
    int value;
};
constexpr MetricPatch HheaAscender(int v) {
    return {"hhea", 4, v};
}
constexpr MetricPatch HheaDescender(int v) {
    return {"hhea", 6, v};
}
constexpr MetricPatch HheaLineGap(int v) {
    return {"hhea", 8, v};
}
constexpr MetricPatch TypoAscender(int v) {
    return {"OS/2", 68, v};
}
constexpr MetricPatch TypoLineGap(int v) {
    return {"OS/2", 72, v};
}

uint32_t Be32At(const std::string& b, size_t at) {
    auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3);
}

std::string Patched(std::string font, std::initializer_list<MetricPatch> patches) {
    const size_t tables = (static_cast<unsigned char>(font[4]) << 8) | static_cast<unsigned char>(font[5]);
    for (const MetricPatch& p : patches) {
        bool found = false;
        for (size_t i = 0; i < tables; ++i) {
            size_t entry = 12 + 16 * i;
            if (std::memcmp(font.data() + entry, p.tag, 4) != 0) continue;
            size_t at = Be32At(font, entry + 8) + p.offset;
            font[at] = static_cast<char>((p.value >> 8) & 0xFF);
            font[at + 1] = static_cast<char>(p.value & 0xFF);
            found = true;
        }
        EXPECT_TRUE(found) << "no table " << p.tag;
    }
    return font;
}

// The sizes the game's texts reach, from the smallest caption on a small window to a popping
// letter on a 4K screen, and the ends of the range.
constexpr int kGameSizes[] = {1,  2,  3,  5,   8,   12,  16,  24,  32,  40,
                              55, 64, 80, 100, 128, 140, 200, 256, 394, 512};

// The largest block SDL, and SDL2_ttf through it, asks for while this lives, and the bytes it holds
// at any moment: whether a surface was allocated, and what glyph images stay cached.
class SdlAllocations {
  public:
    SdlAllocations() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        largest_ = 0;
        live_ = 0;
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free);
    }
    ~SdlAllocations() {
        SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_);
        std::lock_guard<std::mutex> lock(mutex_);
        sizes_.clear();
    }
    size_t largest() const { return largest_; }
    long long live() const { return live_; }
    void ResetLargest() { largest_ = 0; }

  private:
    static void Note(void* p, size_t n) {
        if (!p) return;
        size_t seen = largest_;
        while (n > seen && !largest_.compare_exchange_weak(seen, n)) {
        }
        std::lock_guard<std::mutex> lock(mutex_);
        sizes_[p] = n;
        live_ += static_cast<long long>(n);
    }
    static void Forget(void* p) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = sizes_.find(p); it != sizes_.end()) {
            live_ -= static_cast<long long>(it->second);
            sizes_.erase(it);
        }
    }
    static void* SDLCALL Malloc(size_t n) {
        void* p = malloc_(n);
        Note(p, n);
        return p;
    }
    static void* SDLCALL Calloc(size_t count, size_t n) {
        void* p = calloc_(count, n);
        Note(p, count * n);
        return p;
    }
    static void* SDLCALL Realloc(void* old, size_t n) {
        void* p = realloc_(old, n);
        if (p || n == 0) Forget(old);
        Note(p, n);
        return p;
    }
    static void SDLCALL Free(void* p) {
        Forget(p);
        free_(p);
    }
    static inline SDL_malloc_func malloc_ = nullptr;
    static inline SDL_calloc_func calloc_ = nullptr;
    static inline SDL_realloc_func realloc_ = nullptr;
    static inline SDL_free_func free_ = nullptr;
    static inline std::atomic<size_t> largest_{0};
    static inline std::atomic<long long> live_{0};
    static inline std::mutex mutex_;
    static inline std::unordered_map<void*, size_t> sizes_;
};

std::string Repeat(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

TEST_F(RenderTextTest, FontBytesThatAreNoFontGiveNull) {
    EXPECT_EQ(Font::FromBytes("not a font at all", "Broken"), nullptr);
    EXPECT_EQ(Font::FromBytes("", "Empty"), nullptr);
    EXPECT_EQ(log_.count(LogLevel::Error, "cannot be opened"), 2u) << log_.text();
    EXPECT_EQ(Resources::Load<Font>("RenderTest/NotAnImage"), nullptr);  // wrong extension: absent
}

TEST_F(RenderTextTest, AFontWhoseMetricsNoRealFontHasIsRefusedWithOneLineAndARealOneOpensAtEverySize) {
    // Tiny's metrics come from its hhea table (ascent 800, descent -200, line gap 0 on 1000 units);
    // Andika asks for its OS/2 typographic ones (2500, -800, 0 on 2048), so those are what count.
    struct Case {
        const char* what;
        const char* file;
        std::initializer_list<MetricPatch> patches;
        bool refused;
    };
    const Case cases[] = {
        {"Tiny as made", "FontTest/Tiny.ttf", {}, false},
        {"a negative ascent", "FontTest/Tiny.ttf", {HheaAscender(-1211)}, true},
        {"an ascent of 30 em", "FontTest/Tiny.ttf", {HheaAscender(30000)}, true},
        {"a descent of 30 em", "FontTest/Tiny.ttf", {HheaDescender(-30000)}, true},
        {"a descent above the ascent", "FontTest/Tiny.ttf", {HheaDescender(1000)}, true},
        {"a line gap of 30 em", "FontTest/Tiny.ttf", {HheaLineGap(30000)}, true},
        {"a negative line gap that leaves no line", "FontTest/Tiny.ttf", {HheaLineGap(-1000)}, true},
        {"a tall but real ascent of 2.5 em", "FontTest/Tiny.ttf", {HheaAscender(2500)}, false},
        {"a generous line gap of 1 em", "FontTest/Tiny.ttf", {HheaLineGap(1000)}, false},
        {"no hhea metrics: the OS/2 ones stand in",
         "FontTest/Tiny.ttf",
         {HheaAscender(0), HheaDescender(0)},
         false},
        {"no hhea metrics and an absurd OS/2 ascent",
         "FontTest/Tiny.ttf",
         {HheaAscender(0), HheaDescender(0), TypoAscender(-1211)},
         true},
        {"the hostile fixture (ascent -1211 pixels at 16 px)", "FontTest/Hostile.ttf", {}, true},
        {"Andika as packaged", "RenderTest/Andika-Regular.ttf", {}, false},
        {"Andika with a negative ascent", "RenderTest/Andika-Regular.ttf", {TypoAscender(-2500)}, true},
        {"Andika with a line gap of 14 em", "RenderTest/Andika-Regular.ttf", {TypoLineGap(29000)}, true},
        {"Andika with only its unused hhea ascent damaged",
         "RenderTest/Andika-Regular.ttf",
         {HheaAscender(-2500)},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        std::shared_ptr<Font> font = Font::FromBytes(Patched(FontFixtureBytes(c.file), c.patches), "Patched");
        if (c.refused) {
            EXPECT_EQ(font, nullptr);
            EXPECT_EQ(log_.count(LogLevel::Error), 1u) << log_.text();
            EXPECT_EQ(log_.count(LogLevel::Error, "Font Patched is refused: at 16 px"), 1u) << log_.text();
            continue;
        }
        ASSERT_NE(font, nullptr) << log_.text();
        for (int px : kGameSizes) {
            glm::ivec2 size = font->RenderedSize("Ag", px);
            EXPECT_GT(size.x, 0) << px << " px";
            EXPECT_GT(size.y, 0) << px << " px";
        }
        EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
    }
}

TEST_F(RenderTextTest, TheSizeMeasuredBeforeRenderingIsTheSizeSdlTtfRenders) {
    // What is checked must be what is allocated: line breaks at either end, empty lines, glyphs that
    // reach above and below the line, bytes that are no UTF-8, a byte-order mark and a NUL.
    auto andika = Resources::Load<Font>("RenderTest/Andika-Regular");
    auto giant = Font::FromBytes(FontFixtureBytes("FontTest/Giant.ttf"), "Giant");
    ASSERT_TRUE(andika && giant);
    const std::string texts[] = {"a",
                                 "6 + 3 = ?",
                                 "a\n",
                                 "a\n\n",
                                 "\na",
                                 "a\n\nb",
                                 "Ag\ngA",
                                 "W\n  \nW",
                                 "\xC3\x89t\xC3\xA9",
                                 "\xFF\xFEz",
                                 "\xEF\xBB\xBFok",
                                 std::string("ab\0cd", 5)};
    for (Font* font : {andika.get(), giant.get()})
        for (int px : {16, 40, 97})
            for (const std::string& text : texts) {
                SCOPED_TRACE(font->name() + " at " + std::to_string(px) + " px: \"" + text.c_str() + "\"");
                glm::ivec2 measured = font->RenderedSize(text, px);
                std::shared_ptr<Texture> t = font->TextTexture(text, px, TextAlignment::Center);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->width(), measured.x);
                EXPECT_EQ(t->height(), measured.y);
            }
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
}

TEST_F(RenderTextTest, ATextOverTheLimitsIsRefusedBeforeItsSurfaceIsAllocatedAndOneWithinThemIsDrawn) {
    auto tiny = Font::FromBytes(FontFixtureBytes("FontTest/Tiny.ttf"), "Tiny");
    auto giant = Font::FromBytes(FontFixtureBytes("FontTest/Giant.ttf"), "Giant");
    auto andika = Resources::Load<Font>("RenderTest/Andika-Regular");
    ASSERT_TRUE(tiny && giant && andika);
    // A long story caption: many lines of words, well inside the limits.
    std::string story;
    for (int i = 0; i < 12; ++i) story += "The little owl sat on the branch and looked at the moon.\n";
    struct Case {
        const char* what;
        Font* font;
        std::string text;
        int px;
        int maxSide;
        bool refused;
    };
    const Case cases[] = {
        {"one line longer than a texture's side", tiny.get(), Repeat("W", 40), 512, 8192, true},
        {"more lines than a texture's side holds", tiny.get(), Repeat("A\n", 20) + "A", 512, 8192, true},
        {"within each side but over the pixel budget", tiny.get(), Repeat(Repeat("W", 16) + "\n", 16), 512,
         8192, true},
        {"over the side the renderer takes", tiny.get(), "Quibo", 200, 512, true},
        {"the same text where the renderer takes it", tiny.get(), "Quibo", 200, 8192, false},
        {"glyphs advancing 4 em each, past a texture's side", giant.get(), "AAAAA", 512, 8192, true},
        {"glyphs piled on one another: a small text, but 26 glyph images of 1 megapixel", giant.get(),
         "abcdefghijklmnopqrstuvwxyz", 256, 8192, true},
        {"three of those glyphs", giant.get(), "abc", 256, 8192, false},
        {"a long story caption", andika.get(), story, 40, 8192, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        glm::ivec2 measured = c.font->RenderedSize(c.text, c.px);
        SdlAllocations allocations;
        std::shared_ptr<Texture> t = c.font->TextTexture(c.text, c.px, TextAlignment::Left, c.maxSide);
        if (c.refused) {
            EXPECT_EQ(t, nullptr) << measured.x << "x" << measured.y;
            EXPECT_LT(allocations.largest(), size_t{1} << 20) << "a surface was allocated before the check";
            EXPECT_EQ(log_.count(LogLevel::Error, "Font " + c.font->name() + ": the text \""), 1u)
                << log_.text();
            EXPECT_EQ(log_.count(LogLevel::Error, "it is not drawn"), 1u) << log_.text();
        } else {
            ASSERT_NE(t, nullptr) << log_.text();
            EXPECT_EQ(glm::ivec2(t->width(), t->height()), measured);
            EXPECT_GE(allocations.largest(), static_cast<size_t>(measured.x) * measured.y * 4)
                << "the allocations seen do not include the surface";
            EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
        }
    }
}

TEST_F(RenderTextTest, ARefusedTextIsLoggedOnceHoweverOftenItIsAskedFor) {
    auto tiny = Font::FromBytes(FontFixtureBytes("FontTest/Tiny.ttf"), "Tiny");
    ASSERT_NE(tiny, nullptr);
    const std::string wide = Repeat("W", 40);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tiny->TextTexture(wide, 512, TextAlignment::Center), nullptr);
    // Another alignment or size is another text to render, and so another line.
    EXPECT_EQ(tiny->TextTexture(wide, 512, TextAlignment::Left), nullptr);
    EXPECT_EQ(tiny->TextTexture(wide, 500, TextAlignment::Center), nullptr);
    EXPECT_EQ(log_.count(LogLevel::Error, "it is not drawn"), 3u) << log_.text();
    // A renderer taking larger textures is asked again, but the same text at the same bound is not.
    EXPECT_NE(tiny->TextTexture("Quibo", 200, TextAlignment::Center, 512 + 512), nullptr);
    EXPECT_EQ(tiny->TextTexture("Quibo ABC", 200, TextAlignment::Center, 512), nullptr);
    EXPECT_NE(tiny->TextTexture("Quibo ABC", 200, TextAlignment::Center, 8192), nullptr);
    EXPECT_EQ(tiny->TextTexture("Quibo ABC", 200, TextAlignment::Center, 512), nullptr)
        << "a smaller bound still refuses it, though it was rendered for a larger one";
    EXPECT_EQ(log_.count(LogLevel::Error, "it is not drawn"), 5u) << log_.text();
}

TEST_F(RenderTextTest, GlyphImagesAndCachedTextsStayWithinTheirBudgetsWhateverTheFontDraws) {
    // Every Giant glyph is 4 em square: a megapixel image at 256 px, which SDL2_ttf keeps. Texts of
    // three glyphs each are within the limits, but all 62 letters and digits would keep 62 megapixels
    // of glyph images, nearly twice the glyph budget.
    auto giant = Font::FromBytes(FontFixtureBytes("FontTest/Giant.ttf"), "Giant");
    ASSERT_NE(giant, nullptr);
    const std::string glyphs = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    SdlAllocations allocations;
    const long long before = allocations.live();
    long long mostGlyphBytes = 0, glyphPixelsAskedFor = 0;
    for (size_t i = 0; i < glyphs.size(); i += 3) {
        std::string text = glyphs.substr(i, 3);
        ASSERT_NE(giant->TextTexture(text, 256, TextAlignment::Center), nullptr) << text << "\n"
                                                                                 << log_.text();
        glyphPixelsAskedFor += static_cast<long long>(text.size()) * 1024 * 1024;
        // What SDL holds beyond the cached texts' pixels is, near enough, the glyph images.
        long long glyphBytes = allocations.live() - before - giant->cachedTextPixels() * 4;
        mostGlyphBytes = std::max(mostGlyphBytes, glyphBytes);
    }
    EXPECT_GT(glyphPixelsAskedFor, 3 * Font::kGlyphCachePixels / 2);
    // The budget, one text's glyphs over it, and a little for row padding and bookkeeping.
    EXPECT_LE(mostGlyphBytes, Font::kGlyphCachePixels + 3 * 1024 * 1024 + 2 * 1024 * 1024);

    // Capitals at 512 px: 6144 x 2048 pixels a text, within the limits, and six of them more than
    // the cache keeps.
    const size_t cachedBefore = giant->cachedTextCount();
    for (const char* text : {"ABC", "DEF", "GHI", "JKL", "MNO", "PQR"}) {
        ASSERT_NE(giant->TextTexture(text, 512, TextAlignment::Center), nullptr) << text << "\n"
                                                                                 << log_.text();
        EXPECT_LE(giant->cachedTextPixels(), Font::kCachePixels);
    }
    EXPECT_LT(giant->cachedTextCount(), cachedBefore + 6) << "the least recently used texts go first";
    EXPECT_NE(giant->TextTexture("PQR", 512, TextAlignment::Center), nullptr);
}

}  // namespace
}  // namespace qe::test
