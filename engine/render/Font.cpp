// Font loading, measuring and text rendering through SDL2_ttf.
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/assets/Json.h"
#include "engine/platform/Log.h"

namespace qe {

namespace {
// Opens font data through SDL2_ttf, measures text and renders it to textures. LoadFile passes a
// file's bytes to FromBytes, which accepts them only if a probe size opens. AtSize then opens one
// handle per pixel size over the same bytes and keeps it until the destructor; measuring and
// rendering both go through it. TextTexture adds a least-recently-used cache in which cache_ and
// recent_ hold the same keys and must change together.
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
    // Starting with one empty line means "a\n" gives two lines, "a" and "", matching the height
    // Measure reports.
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
    // Opened only once the bytes sit inside the Font: each handle keeps pointing into bytes_, so
    // that string must not change afterwards.
    if (font->bytes_.empty() || !font->AtSize(kProbePixelSize)) {
        Log::Error("Font " + name + " cannot be opened: " + TTF_GetError());
        return nullptr;
    }
    return font;
}

Font::~Font() {
    if (!TTF_WasInit()) return;  // closing after a shutdown would reach freed FreeType state
    // Runs before the members are destroyed, so bytes_ is still there while the handles close.
    for (auto& [size, f] : sizes_) TTF_CloseFont(f);
}

TTF_Font* Font::AtSize(int pixelSize) {
    // Clamping before the lookup lets out-of-range sizes share a handle: 600 and 512 both use 512.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (auto it = sizes_.find(pixelSize); it != sizes_.end()) return it->second;
    if (bytes_.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    // The 1 hands rw to SDL2_ttf, which closes it even when opening fails.
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    // A failure is not remembered, so the next call for that size tries again.
    if (f) sizes_[pixelSize] = f;
    return f;
}

glm::ivec2 Font::Measure(const std::string& text, int pixelSize) {
    TTF_Font* f = AtSize(pixelSize);
    if (!f || text.empty()) return {0, 0};
    std::vector<std::string> lines = Lines(text);
    int widest = 0;
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        // Empty lines add no width but still count towards the height below.
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    return {widest, static_cast<int>(lines.size()) * TTF_FontLineSkip(f)};
}

int Font::Ascent(int pixelSize) {
    TTF_Font* f = AtSize(pixelSize);
    return f ? TTF_FontAscent(f) : 0;
}

std::shared_ptr<Texture> Font::TextTexture(const std::string& text, int pixelSize, TextAlignment alignment) {
    // Text of spaces and line ends alone has nothing to draw and gives null, though Measure still
    // reports a size for it.
    if (IsBlank(text)) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    Key key{pixelSize, static_cast<int>(alignment), text};
    if (auto it = cache_.find(key); it != cache_.end()) {
        // Splicing moves the node without invalidating iterators, so the one stored in the entry
        // stays good.
        recent_.splice(recent_.begin(), recent_, it->second.recent);
        return it->second.texture;
    }
    TTF_Font* f = AtSize(pixelSize);
    if (!f) return nullptr;
    // Alignment is state on the handle, which all texts of this size share, so it is set before
    // each render.
    TTF_SetFontWrappedAlign(f, WrappedAlign(alignment));
    // Wrap length 0: lines break only at '\n'.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!s) return nullptr;
    std::shared_ptr<Texture> texture = Texture::FromSurface(s, name_ + " text");
    if (!texture) return nullptr;
    // Pushed first because the entry stores the iterator to this new front node.
    recent_.push_front(key);
    cache_[key] = Entry{texture, recent_.begin()};
    while (cache_.size() > kCacheEntries) {
        // The map entry goes first, since its key is read from the list node that pop_back
        // destroys. The new text is at the front, so the 257th pushes out the oldest; a caller
        // still holding that texture keeps it alive.
        cache_.erase(recent_.back());
        recent_.pop_back();
    }
    return texture;
}

}  // namespace qe
