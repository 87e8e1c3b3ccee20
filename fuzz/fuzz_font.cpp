// Fuzzes font bytes as a font file reaches SDL2_ttf: opened and checked, then texts measured and
// rendered at several sizes, as the world's and the canvases' texts are. A text that renders must
// be exactly the size measured before it, within the bounds every text is held to: anything else
// is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/detail/Font.h"

namespace {

void Expect(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qe::fuzz::QuietLog();
    std::shared_ptr<qe::Font> font =
        qe::Font::FromBytes(std::string(reinterpret_cast<const char*>(data), size), "Fuzz");
    if (!font) return 0;
    // A question, a word, lines with descenders, accented and broken UTF-8, and wide letters.
    const char* texts[] = {"6 + 3 = ?", "Zebra", "Ag\ngy\n", "\xC3\x89t\xC3\xA9 \xFF\xFE", "WWWW MMMM"};
    const struct {
        int pixels;
        int maxSide;
    } sizes[] = {{1, 8192}, {16, 8192}, {55, 1024}, {140, 8192}, {512, 4096}};
    int n = 0;
    for (const auto& s : sizes)
        for (const char* text : texts) {
            font->Measure(text, s.pixels);
            font->Ascent(s.pixels);
            glm::ivec2 measured = font->RenderedSize(text, s.pixels);
            auto alignment = static_cast<qe::TextAlignment>(n++ % 3);
            std::shared_ptr<qe::Texture> t = font->TextTexture(text, s.pixels, alignment, s.maxSide);
            if (!t) continue;
            Expect(t->width() == measured.x && t->height() == measured.y);
            Expect(t->width() <= s.maxSide && t->height() <= s.maxSide);
            Expect(static_cast<long long>(t->width()) * t->height() <= qe::Font::kMaxTextPixels);
        }
    Expect(font->cachedTextPixels() <= qe::Font::kCachePixels);
    return 0;
}
