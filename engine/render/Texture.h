// A picture: decoded pixels kept in memory, uploaded lazily to whichever Graphics draws it,
// so textures load (and tests build them) without a renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace qe {

class Graphics;

class Texture : public std::enable_shared_from_this<Texture> {
  public:
    static constexpr const char* kResourceKind = "texture";
    // PNG only: every picture the game draws is one, and each further decoder is more code that
    // outside bytes can reach.
    static std::vector<std::string> Extensions() { return {".png"}; }
    // Images larger than this on a side are refused: no renderer takes them, and they would only
    // come from broken or hostile data.
    static constexpr int kMaxSidePixels = 8192;
    // 64 MB of pixels: five times the largest background, and a bound on what a small file that
    // claims a large picture can make the decoder allocate.
    static constexpr long long kMaxPixels = 4096LL * 4096LL;
    static constexpr size_t kMaxFileBytes = 32u * 1024u * 1024u;

    // Each returns null and logs one line when the picture does not decode. Only PNG is accepted, by
    // its signature, and its size is read from its header and checked before any decoding.
    static std::shared_ptr<Texture> LoadFile(const std::string& file, const std::string& name);
    static std::shared_ptr<Texture> FromBytes(const void* data, size_t size, const std::string& name);
    // Takes ownership of `surface` (freed even on failure).
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, const std::string& name);
    // `rgba` holds width × height pixels, 4 bytes each, rows top to bottom.
    static std::shared_ptr<Texture> FromRGBA(int width, int height, const std::vector<uint8_t>& rgba,
                                             const std::string& name);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The decoded pixels (ARGB8888), kept for uploads to later renderers.
    SDL_Surface* surface() const { return surface_; }
    // The SDL texture for this Graphics, created on first use; null when the upload fails (logged once).
    SDL_Texture* Get(Graphics& graphics) const;

  private:
    Texture(SDL_Surface* surface, std::string name);

    struct Upload {
        std::weak_ptr<void> owner;  // the Graphics' lifetime token
        SDL_Texture* texture = nullptr;
    };
    SDL_Surface* surface_;
    std::string name_;
    int width_, height_;
    mutable std::vector<Upload> uploads_;
    mutable bool uploadFailureLogged_ = false;
};

}  // namespace qe
