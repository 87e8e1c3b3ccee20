// Decoding through SDL2_image and lazy upload per renderer.
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"

namespace qe {

namespace {
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

std::shared_ptr<Texture> Decoded(SDL_Surface* surface, const std::string& name) {
    if (!surface) {
        Log::Error("Texture " + name + " does not decode: " + IMG_GetError());
        return nullptr;
    }
    return Texture::FromSurface(surface, name);
}
}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name)
    : surface_(surface), name_(std::move(name)), width_(surface->w), height_(surface->h) {}

Texture::~Texture() {
    for (Upload& u : uploads_)
        if (!u.owner.expired()) SDL_DestroyTexture(u.texture);
    SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file, const std::string& name) {
    return Decoded(IMG_Load(file.c_str()), name);
}

std::shared_ptr<Texture> Texture::FromBytes(const void* data, size_t size, const std::string& name) {
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        Log::Error("Texture " + name + " does not decode: no image data");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    return Decoded(rw ? IMG_Load_RW(rw, 1) : nullptr, name);
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    if (surface->w < 1 || surface->h < 1 || surface->w > kMaxSidePixels || surface->h > kMaxSidePixels) {
        Log::Error("Texture " + name + " has an unusable size " + std::to_string(surface->w) + "x" +
                   std::to_string(surface->h));
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // One pixel layout for every texture, whatever the file held (palette, grey, RGB without alpha).
    SDL_Surface* converted = surface;
    if (surface->format->format != kPixelFormat) {
        converted = SDL_ConvertSurfaceFormat(surface, kPixelFormat, 0);
        SDL_FreeSurface(surface);
        if (!converted) {
            Log::Error("Texture " + name + " cannot be converted: " + SDL_GetError());
            return nullptr;
        }
    }
    return std::shared_ptr<Texture>(new Texture(converted, name));
}

std::shared_ptr<Texture> Texture::FromRGBA(int width, int height, const std::vector<uint8_t>& rgba,
                                           const std::string& name) {
    if (width < 1 || height < 1 || width > kMaxSidePixels || height > kMaxSidePixels ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Texture " + name + ": pixel data does not match its size");
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            row[x] = SDL_MapRGBA(s->format, p[0], p[1], p[2], p[3]);
        }
    }
    SDL_UnlockSurface(s);
    return FromSurface(s, name);
}

SDL_Texture* Texture::Get(Graphics& graphics) const {
    std::shared_ptr<void> token = graphics.lifetime().lock();
    if (!token || !graphics.renderer()) return nullptr;
    // Renderers come and go (a headless resize makes a new one); forget uploads to dead ones.
    std::erase_if(uploads_, [](const Upload& u) { return u.owner.expired(); });
    for (const Upload& u : uploads_)
        if (!u.owner.owner_before(token) && !token.owner_before(u.owner)) return u.texture;
    SDL_Texture* t = SDL_CreateTextureFromSurface(graphics.renderer(), surface_);
    if (!t) {
        if (!uploadFailureLogged_) Log::Error("Texture " + name_ + " cannot be uploaded: " + SDL_GetError());
        uploadFailureLogged_ = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    uploads_.push_back(Upload{token, t});
    return t;
}

}  // namespace qe
