// A TrueType font resource (SDL2_ttf) with a cache of rendered text textures. Every size of a font
// is checked on opening and every text is measured before a pixel of it is made, so no font file
// can make a text cost more than a bounded number of pixels.
#pragma once

#include <glm/glm.hpp>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Texture.h"

struct _TTF_Font;

namespace qe {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class Font {
  public:
    static constexpr const char* kResourceKind = "font";
    static std::vector<std::string> Extensions() { return {".ttf", ".otf"}; }
    static std::shared_ptr<Font> LoadFile(const std::string& file, const std::string& name);
    // Null (logged) when the bytes are not a font SDL2_ttf can open, or when its metrics at the
    // probe size are absurd (see kMaxMetricEms): such a font is refused as if it were missing.
    static std::shared_ptr<Font> FromBytes(std::string bytes, const std::string& name);
    // Sizes are clamped to this range of pixels.
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;
    // Rendered texts kept for reuse; the least recently used go first.
    static constexpr size_t kCacheEntries = 256;

    // A size is refused (texts at it draw nothing, logged once per font) when its ascent is negative,
    // its height or line skip not positive, or its ascent, descent, height or line skip more than
    // this many times the pixel size, plus two pixels of rounding. Every real font measured stays
    // under two (Andika 1.61 at the game's sizes): a larger one would only come from a damaged or
    // hostile file, whose metrics SDL2_ttf would size every text surface by.
    static constexpr int kMaxMetricEms = 4;
    // A text's surface holds at most this many pixels (64 MB) and no side longer than the renderer
    // takes; the glyph images it needs, at most as many again. A larger text is refused before it is
    // rendered and draws nothing.
    static constexpr long long kMaxTextPixels = 4096LL * 4096LL;
    // The cached rendered texts hold at most this many pixels together.
    static constexpr long long kCachePixels = 4 * kMaxTextPixels;
    // SDL2_ttf keeps the glyph images it renders, per size. Once the texts rendered since the last
    // flush asked for this many glyph pixels, every size's glyph cache is dropped before the next one.
    static constexpr long long kGlyphCachePixels = 2 * kMaxTextPixels;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    // `text` in white (tint with vertex colours) at `pixelSize`, lines split at '\n' and aligned;
    // cached by size, alignment and text. Null for empty text, when rendering fails, and for a text
    // whose surface would be longer than `maxSidePixels` on a side or hold more than kMaxTextPixels
    // (logged once per text and size).
    std::shared_ptr<Texture> TextTexture(const std::string& text, int pixelSize, TextAlignment alignment,
                                         int maxSidePixels = Texture::kMaxSidePixels);
    // The size of the surface TextTexture would render `text` at: what is checked before rendering.
    // {0, 0} for a blank text; {-1, -1} when the font cannot measure it at this size.
    glm::ivec2 RenderedSize(const std::string& text, int pixelSize);
    // Width of the widest line and height of all lines, in pixels at `pixelSize`.
    glm::ivec2 Measure(const std::string& text, int pixelSize);
    // How far a line's baseline lies below the top of its rendered text, in pixels at `pixelSize`.
    int Ascent(int pixelSize);
    size_t cachedTextCount() const { return cache_.size(); }
    long long cachedTextPixels() const { return cachePixels_; }

  private:
    Font(std::string bytes, std::string name) : bytes_(std::move(bytes)), name_(std::move(name)) {}
    // The font opened at `pixelSize`; null when it does not open or its metrics there are refused
    // (remembered, so neither is tried again).
    _TTF_Font* AtSize(int pixelSize);
    struct Extent {
        bool measured = false;
        long long width = 0, height = 0;
        long long glyphPixels = 0;  // the distinct glyphs' boxes, summed: what their images take
    };
    Extent MeasureRender(_TTF_Font* f, const std::string& text);
    void DropGlyphCaches();

    using Key = std::tuple<int, int, std::string>;  // size, alignment, text
    struct Entry {
        std::shared_ptr<Texture> texture;
        std::list<Key>::iterator recent;
        long long pixels = 0;
    };
    std::string bytes_;  // SDL2_ttf reads glyphs from these lazily, so they live as long as the font
    std::string name_;
    std::map<int, _TTF_Font*> sizes_;  // null: refused at that size
    bool metricsRefusalLogged_ = false;
    std::map<Key, Entry> cache_;
    std::list<Key> recent_;  // most recently used first
    long long cachePixels_ = 0;
    // Texts refused, with the side limit they were refused under: one line each in the log, and
    // no measuring again while the limit stays.
    std::map<Key, int> refused_;
    long long glyphPixelsSinceFlush_ = 0;
};

}  // namespace qe
