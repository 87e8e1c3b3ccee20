// A TrueType font resource (SDL2_ttf) with a cache of rendered text textures.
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
    // Null (logged) when the bytes are not a font SDL2_ttf can open.
    static std::shared_ptr<Font> FromBytes(std::string bytes, const std::string& name);
    // Sizes are clamped to this range of pixels.
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;
    // Rendered texts kept for reuse; the least recently used go first.
    static constexpr size_t kCacheEntries = 256;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    // `text` in white (tint with vertex colours) at `pixelSize`, lines split at '\n' and aligned;
    // cached by size, alignment and text. Null for empty text or when rendering fails.
    std::shared_ptr<Texture> TextTexture(const std::string& text, int pixelSize, TextAlignment alignment);
    // Width of the widest line and height of all lines, in pixels at `pixelSize`.
    glm::ivec2 Measure(const std::string& text, int pixelSize);
    // How far a line's baseline lies below the top of its rendered text, in pixels at `pixelSize`.
    int Ascent(int pixelSize);
    size_t cachedTextCount() const { return cache_.size(); }

  private:
    Font(std::string bytes, std::string name) : bytes_(std::move(bytes)), name_(std::move(name)) {}
    _TTF_Font* AtSize(int pixelSize);

    using Key = std::tuple<int, int, std::string>;  // size, alignment, text
    struct Entry {
        std::shared_ptr<Texture> texture;
        std::list<Key>::iterator recent;
    };
    std::string bytes_;  // SDL2_ttf reads glyphs from these lazily, so they live as long as the font
    std::string name_;
    std::map<int, _TTF_Font*> sizes_;
    std::map<Key, Entry> cache_;
    std::list<Key> recent_;  // most recently used first
};

}  // namespace qe
