// PNG decoding through SDL2_image's PNG loader, after our own header checks, and lazy upload per
// renderer.
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/assets/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"

namespace qe {

namespace {
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t Be32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// Empty when the bytes start as a PNG of a size we draw; otherwise why not. SDL_image would pick
// any decoder it has by content (XPM, GIF, XCF, SVG, ...), and sizes are known only after decoding.
std::string PngHeaderProblem(const unsigned char* data, size_t size) {
    if (size < 8 || std::memcmp(data, kPngSignature, 8) != 0) return "is not a PNG image";
    // The first chunk is always IHDR: length 13, then width and height.
    if (size < 8 + 8 + 13 || Be32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return "is a PNG without its header";
    uint32_t width = Be32(data + 16), height = Be32(data + 20);
    if (width < 1 || height < 1 || width > static_cast<uint32_t>(Texture::kMaxSidePixels) ||
        height > static_cast<uint32_t>(Texture::kMaxSidePixels) ||
        static_cast<long long>(width) * height > Texture::kMaxPixels)
        return "has an unusable size " + std::to_string(width) + "x" + std::to_string(height);
    // Every chunk must lie whole within the bytes, up to the closing IEND: SDL_image ignores a short
    // read, so libpng would otherwise go on reading (and checksumming) past the end for gigabytes.
    for (size_t pos = 8; pos + 12 <= size;) {
        uint32_t length = Be32(data + pos);
        if (length > size - pos - 12) return "is a PNG cut short or damaged";
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0) return {};
        pos += 12 + length;
    }
    return "is a PNG cut short or damaged";
}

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
    std::string bytes, error;
    if (!ReadFileBytes(file, bytes, kMaxFileBytes, error)) {
        Log::Error("Texture " + file + " " + error);
        return nullptr;
    }
    return FromBytes(bytes.data(), bytes.size(), name);
}

std::shared_ptr<Texture> Texture::FromBytes(const void* data, size_t size, const std::string& name) {
    if (!data || size == 0 || size > kMaxFileBytes) {
        Log::Error("Texture " + name + " does not decode: no image data or more than " +
                   std::to_string(kMaxFileBytes) + " bytes");
        return nullptr;
    }
    std::string problem = PngHeaderProblem(static_cast<const unsigned char*>(data), size);
    if (!problem.empty()) {
        Log::Error("Texture " + name + " " + problem);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return Decoded(nullptr, name);
    SDL_Surface* surface = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    return Decoded(surface, name);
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
