// Font loading, measuring and text rendering through SDL2_ttf, with the checks that keep a font
// file from sizing a text surface without bound.
#include "engine/render/detail/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <set>

#include "engine/assets/Json.h"
#include "engine/platform/Log.h"

namespace qe {

namespace {
constexpr int kProbePixelSize = 16;
constexpr size_t kMaxFontFileBytes = 32u * 1024u * 1024u;

// SDL2_ttf is initialised on the first font and never shut down: fonts live in resource caches
// that may outlast any owner who could call TTF_Quit.
bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    Log::Error(std::string("Font: SDL2_ttf does not start: ") + TTF_GetError());
    return false;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char ch : text) {
        if (ch == '\n')
            lines.emplace_back();
        else
            lines.back() += ch;
    }
    return lines;
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; });
}

int WrappedAlign(TextAlignment a) {
    switch (a) {
        case TextAlignment::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_LEFT;
    }
}

// Whether the metrics SDL2_ttf sizes every text by could belong to a font at `pixelSize`.
bool MetricsFit(int pixelSize, int ascent, int descent, int height, int lineSkip) {
    const long long limit = static_cast<long long>(Font::kMaxMetricEms) * pixelSize + 2;
    return ascent >= 0 && ascent <= limit && descent >= -limit && descent <= limit && height > 0 &&
           height <= limit && lineSkip > 0 && lineSkip <= limit;
}

// The code points SDL2_ttf reads from UTF-8, decoded as it decodes them: a damaged sequence is one
// replacement character, so the glyphs measured are the glyphs it will draw.
std::set<uint32_t> CodePoints(const std::string& text) {
    constexpr uint32_t kReplacement = 0xFFFD;
    std::set<uint32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char lead = p[i++];
        uint32_t ch = kReplacement;
        int follow = 0;
        if (lead < 0x80) {
            ch = lead;
        } else if (lead >= 0xC0) {
            int bits = lead >= 0xFC ? 1 : lead >= 0xF8 ? 2 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 4 : 5;
            follow = lead >= 0xFE ? 0 : 6 - bits;
            if (lead < 0xFE) ch = lead & ((1u << bits) - 1u);
        }
        for (; follow > 0 && i < n; --follow) {
            if ((p[i] & 0xC0) != 0x80) {
                ch = kReplacement;
                follow = 0;
                break;
            }
            ch = (ch << 6) | (p[i++] & 0x3Fu);
        }
        if (follow > 0 || (ch >= 0xD800 && ch <= 0xDFFF) || ch == 0xFFFE || ch == 0xFFFF || ch > 0x10FFFF)
            ch = kReplacement;
        if (ch != 0xFEFF) out.insert(ch);  // a byte-order mark is skipped, not drawn
    }
    return out;
}

// A text as one short log line: cut to a few dozen bytes on a character boundary, line breaks shown.
std::string Quoted(const std::string& text) {
    constexpr size_t kShown = 40;
    std::string out = "\"";
    size_t i = 0;
    for (; i < text.size() && i < kShown; ++i) {
        char c = text[i];
        if (c == '\n')
            out += "\\n";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            out += '?';
        else
            out += c;
    }
    if (i < text.size()) {
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
        out += "...";
    }
    return out + "\"";
}
}  // namespace

std::shared_ptr<Font> Font::LoadFile(const std::string& file, const std::string& name) {
    std::string bytes, error;
    if (!ReadFileBytes(file, bytes, kMaxFontFileBytes, error)) {
        Log::Error("Font " + file + " " + error);
        return nullptr;
    }
    return FromBytes(std::move(bytes), name);
}

std::shared_ptr<Font> Font::FromBytes(std::string bytes, const std::string& name) {
    if (!EnsureTtf()) return nullptr;
    std::shared_ptr<Font> font(new Font(std::move(bytes), name));
    if (font->bytes_.empty() || !font->AtSize(kProbePixelSize)) {
        // A font refused for its metrics has said so; one that does not open says why.
        if (!font->metricsRefusalLogged_) Log::Error("Font " + name + " cannot be opened: " + TTF_GetError());
        return nullptr;
    }
    return font;
}

Font::~Font() {
    if (!TTF_WasInit()) return;  // closing after a shutdown would reach freed FreeType state
    for (auto& [size, f] : sizes_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* Font::AtSize(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (auto it = sizes_.find(pixelSize); it != sizes_.end()) return it->second;
    if (bytes_.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (f) {
        int ascent = TTF_FontAscent(f), descent = TTF_FontDescent(f);
        int height = TTF_FontHeight(f), lineSkip = TTF_FontLineSkip(f);
        if (!MetricsFit(pixelSize, ascent, descent, height, lineSkip)) {
            if (!metricsRefusalLogged_)
                Log::Error("Font " + name_ + " is refused: at " + std::to_string(pixelSize) +
                           " px its ascent is " + std::to_string(ascent) + ", descent " +
                           std::to_string(descent) + ", height " + std::to_string(height) +
                           " and line skip " + std::to_string(lineSkip) + ", beyond any real font's");
            metricsRefusalLogged_ = true;
            TTF_CloseFont(f);
            f = nullptr;
        }
    }
    sizes_[pixelSize] = f;
    return f;
}

void Font::DropGlyphCaches() {
    // Setting a size again makes SDL2_ttf flush its glyph images and nothing else.
    for (auto it = sizes_.begin(); it != sizes_.end();) {
        if (it->second && TTF_SetFontSize(it->second, it->first) != 0) {
            TTF_CloseFont(it->second);
            it = sizes_.erase(it);  // opened afresh when next asked for
        } else {
            ++it;
        }
    }
    glyphPixelsSinceFlush_ = 0;
}

glm::ivec2 Font::Measure(const std::string& text, int pixelSize) {
    TTF_Font* f = AtSize(pixelSize);
    if (!f || text.empty()) return {0, 0};
    std::vector<std::string> lines = Lines(text);
    int widest = 0;
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    return {widest, static_cast<int>(lines.size()) * TTF_FontLineSkip(f)};
}

int Font::Ascent(int pixelSize) {
    TTF_Font* f = AtSize(pixelSize);
    return f ? TTF_FontAscent(f) : 0;
}

Font::Extent Font::MeasureRender(TTF_Font* f, const std::string& text) {
    Extent e;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return e;
    // What SDL2_ttf's wrapped rendering (wrap length 0) allocates: a line per '\n', except that a
    // final '\n' ends the last line instead of starting another; the widest line (the whole text when
    // there is one); a first row as tall as the whole text measured as one line, however far its
    // glyphs reach, and a line skip more for each further line.
    std::vector<std::string> lines = Lines(text);
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    long long width = w;
    if (lines.size() > 1) {
        width = 0;
        for (const std::string& line : lines) {
            int lw = 0, lh = 0;
            if (TTF_SizeUTF8(f, line.c_str(), &lw, &lh) == 0) width = std::max<long long>(width, lw);
        }
    }
    const long long lineSkip = TTF_FontLineSkip(f);
    e.width = width;
    e.height = std::max<long long>(h, lineSkip) + lineSkip * static_cast<long long>(lines.size() - 1);
    // Each glyph is rendered whole into an image of its box before it is copied into the text, and
    // stays cached; glyphs may overlap, so the text's size alone does not bound them.
    for (uint32_t ch : CodePoints(text)) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        if (TTF_GlyphMetrics32(f, ch, &minX, &maxX, &minY, &maxY, nullptr) != 0) return e;
        e.glyphPixels += std::max<long long>(0, maxX - minX) * std::max<long long>(0, maxY - minY);
    }
    e.measured = true;
    return e;
}

glm::ivec2 Font::RenderedSize(const std::string& text, int pixelSize) {
    std::string shown = text.substr(0, text.find('\0'));  // SDL2_ttf reads up to the first NUL
    if (IsBlank(shown)) return {0, 0};
    TTF_Font* f = AtSize(pixelSize);
    Extent e = f ? MeasureRender(f, shown) : Extent{};
    if (!e.measured) return {-1, -1};
    auto clampInt = [](long long v) { return static_cast<int>(std::min<long long>(v, INT32_MAX)); };
    return {clampInt(e.width), clampInt(e.height)};
}

std::shared_ptr<Texture> Font::TextTexture(const std::string& text, int pixelSize, TextAlignment alignment,
                                           int maxSidePixels) {
    if (IsBlank(text)) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    maxSidePixels = std::clamp(maxSidePixels, 1, Texture::kMaxSidePixels);
    Key key{pixelSize, static_cast<int>(alignment), text};
    if (auto it = refused_.find(key); it != refused_.end() && it->second >= maxSidePixels) return nullptr;
    auto refuse = [&](const Extent& e) -> std::shared_ptr<Texture> {
        if (!refused_.count(key)) {
            std::string why = e.measured
                                  ? " would be " + std::to_string(e.width) + "x" + std::to_string(e.height) +
                                        " pixels with " + std::to_string(e.glyphPixels) +
                                        " pixels of glyphs (at most " + std::to_string(maxSidePixels) +
                                        " a side and " + std::to_string(kMaxTextPixels) + " in all)"
                                  : " cannot be measured";
            Log::Error("Font " + name_ + ": the text " + Quoted(text) + " at " + std::to_string(pixelSize) +
                       " px" + why + "; it is not drawn");
        }
        if (refused_.size() >= kCacheEntries) refused_.clear();
        refused_[key] = maxSidePixels;
        return nullptr;
    };
    if (auto it = cache_.find(key); it != cache_.end()) {
        const Texture& cached = *it->second.texture;
        // Rendered for a renderer that takes larger textures than this one.
        if (cached.width() > maxSidePixels || cached.height() > maxSidePixels)
            return refuse(Extent{true, cached.width(), cached.height(), 0});
        recent_.splice(recent_.begin(), recent_, it->second.recent);
        return it->second.texture;
    }
    TTF_Font* f = AtSize(pixelSize);
    if (!f) return nullptr;

    std::string shown = text.substr(0, text.find('\0'));
    if (IsBlank(shown)) return nullptr;
    Extent e = MeasureRender(f, shown);
    if (!e.measured || e.width > maxSidePixels || e.height > maxSidePixels ||
        e.width * e.height > kMaxTextPixels || e.glyphPixels > kMaxTextPixels)
        return refuse(e);
    refused_.erase(key);
    if (glyphPixelsSinceFlush_ + e.glyphPixels > kGlyphCachePixels) {
        DropGlyphCaches();
        if (!(f = AtSize(pixelSize))) return nullptr;
    }
    glyphPixelsSinceFlush_ += e.glyphPixels;

    TTF_SetFontWrappedAlign(f, WrappedAlign(alignment));
    // Wrap length 0: lines break only at '\n'.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, shown.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!s) return nullptr;
    std::shared_ptr<Texture> texture = Texture::FromSurface(s, name_ + " text");
    if (!texture) return nullptr;
    const long long pixels = static_cast<long long>(texture->width()) * texture->height();
    recent_.push_front(key);
    cache_[key] = Entry{texture, recent_.begin(), pixels};
    cachePixels_ += pixels;
    while (cache_.size() > 1 && (cache_.size() > kCacheEntries || cachePixels_ > kCachePixels)) {
        auto last = cache_.find(recent_.back());
        cachePixels_ -= last->second.pixels;
        cache_.erase(last);
        recent_.pop_back();
    }
    return texture;
}

}  // namespace qe
