// PNG decoding through SDL2_image's PNG loader, after our own header checks, and lazy upload per
// renderer.
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_set>

#include "engine/assets/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/detail/Graphics.h"

namespace qe {

namespace {
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

std::atomic<size_t> g_liveUploadBytes{0};
std::atomic<size_t> g_peakUploadBytes{0};

size_t UploadBytes(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

// Frames ended so far, and the textures holding uploads (those EndFrame may let go of). A texture is
// destroyed wherever its last holder lets go, so the set is guarded.
std::atomic<uint64_t> g_frame{0};
std::mutex g_uploadedMutex;
std::unordered_set<Texture*>& Uploaded() {
    static std::unordered_set<Texture*> textures;
    return textures;
}

void CountUpload(size_t bytes) {
    size_t now = g_liveUploadBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    size_t peak = g_peakUploadBytes.load(std::memory_order_relaxed);
    while (now > peak && !g_peakUploadBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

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

// The picture in our one pixel layout, or null with the reason in `problem`.
SDL_Surface* DecodePng(const void* data, size_t size, std::string& problem) {
    if (!data || size == 0 || size > Texture::kMaxFileBytes) {
        problem = "does not decode: no image data or more than " + std::to_string(Texture::kMaxFileBytes) +
                  " bytes";
        return nullptr;
    }
    problem = PngHeaderProblem(static_cast<const unsigned char*>(data), size);
    if (!problem.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* surface = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        problem = std::string("does not decode: ") + IMG_GetError();
        return nullptr;
    }
    return surface;
}

bool AllOpaque(SDL_Surface* s) {
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        Uint32 all = 0xFF000000u;
        for (int x = 0; x < s->w; ++x) all &= row[x];
        opaque = (all & 0xFF000000u) == 0xFF000000u;
    }
    SDL_UnlockSurface(s);
    return opaque;
}

// Each output pixel is the mean of the source pixels it covers, colour weighted by alpha so the
// colour of transparent pixels never darkens an outline. `src` and the result are ARGB8888.
// A streaming texture holding `pixels`: on a frame drawn in memory the renderer reads pictures
// through its lock instead of drawing them through SDL's slower general blitters.
SDL_Texture* Streaming(SDL_Renderer* renderer, SDL_Surface* pixels) {
    if (pixels->format->format != kPixelFormat) return SDL_CreateTextureFromSurface(renderer, pixels);
    SDL_Texture* t =
        SDL_CreateTexture(renderer, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, pixels->w, pixels->h);
    if (t && SDL_UpdateTexture(t, nullptr, pixels->pixels, pixels->pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    return t;
}

SDL_Surface* Downscale(SDL_Surface* src, int w, int h) {
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kPixelFormat);
    if (!dst) return nullptr;
    SDL_LockSurface(src);
    SDL_LockSurface(dst);
    if (src->w == 2 * w && src->h == 2 * h) {
        // Half size, the 4:3 reference on a 1024 × 768 screen: four pixels to one, unrolled.
        for (int y = 0; y < h; ++y) {
            const auto* r0 =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + 2 * y * src->pitch);
            const auto* r1 = reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(r0) + src->pitch);
            auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
            for (int x = 0; x < w; ++x) {
                const Uint32 p[4] = {r0[2 * x], r0[2 * x + 1], r1[2 * x], r1[2 * x + 1]};
                if ((p[0] & p[1] & p[2] & p[3]) >> 24 == 0xFF) {  // opaque: a plain mean, no divisions
                    uint32_t r = 2, g = 2, b = 2;
                    for (Uint32 q : p) r += (q >> 16) & 0xFF, g += (q >> 8) & 0xFF, b += q & 0xFF;
                    out[x] = 0xFF000000u | ((r >> 2) << 16) | ((g >> 2) << 8) | (b >> 2);
                    continue;
                }
                uint32_t a = 0, r = 0, g = 0, b = 0;
                for (Uint32 q : p) {
                    uint32_t qa = q >> 24;
                    a += qa;
                    r += ((q >> 16) & 0xFF) * qa;
                    g += ((q >> 8) & 0xFF) * qa;
                    b += (q & 0xFF) * qa;
                }
                out[x] = a == 0 ? 0u
                                : (((a + 2) / 4) << 24) | (((r + a / 2) / a) << 16) |
                                      (((g + a / 2) / a) << 8) | ((b + a / 2) / a);
            }
        }
        SDL_UnlockSurface(dst);
        SDL_UnlockSurface(src);
        return dst;
    }
    std::vector<int> xs(static_cast<size_t>(w) + 1);
    for (int x = 0; x <= w; ++x) xs[x] = static_cast<int>(static_cast<int64_t>(x) * src->w / w);
    std::vector<uint64_t> sum(static_cast<size_t>(w) * 4);
    std::vector<uint32_t> count(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        int y0 = static_cast<int>(static_cast<int64_t>(y) * src->h / h);
        int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * src->h / h));
        std::fill(sum.begin(), sum.end(), 0);
        std::fill(count.begin(), count.end(), 0);
        for (int sy = y0; sy < y1; ++sy) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
            for (int x = 0; x < w; ++x) {
                int x1 = std::max(xs[x] + 1, xs[x + 1]);
                uint64_t a = 0, r = 0, g = 0, b = 0;
                for (int sx = xs[x]; sx < x1; ++sx) {
                    Uint32 p = row[sx];
                    uint32_t pa = p >> 24;
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                }
                uint64_t* s4 = &sum[static_cast<size_t>(x) * 4];
                s4[0] += a, s4[1] += r, s4[2] += g, s4[3] += b;
                count[x] += static_cast<uint32_t>(x1 - xs[x]);
            }
        }
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
        for (int x = 0; x < w; ++x) {
            const uint64_t* s4 = &sum[static_cast<size_t>(x) * 4];
            uint32_t n = count[x];
            uint64_t a = s4[0];
            Uint32 pa = static_cast<Uint32>((a + n / 2) / n);
            Uint32 pr = a ? static_cast<Uint32>((s4[1] + a / 2) / a) : 0;
            Uint32 pg = a ? static_cast<Uint32>((s4[2] + a / 2) / a) : 0;
            Uint32 pb = a ? static_cast<Uint32>((s4[3] + a / 2) / a) : 0;
            out[x] = (pa << 24) | (pr << 16) | (pg << 8) | pb;
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
    return dst;
}

// One pixel layout for every texture, whatever the file held (palette, grey, RGB without alpha).
// Takes `surface`; null when it cannot be converted.
SDL_Surface* Converted(SDL_Surface* surface) {
    if (surface->format->format == kPixelFormat) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, kPixelFormat, 0);
    SDL_FreeSurface(surface);
    return converted;
}
}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name, int width, int height)
    : surface_(surface),
      name_(std::move(name)),
      width_(width),
      height_(height),
      opaque_(surface && AllOpaque(surface)) {}

Texture::~Texture() {
    {
        std::lock_guard lock(g_uploadedMutex);
        Uploaded().erase(this);
    }
    for (Upload& u : uploads_) {
        if (!u.owner.expired()) SDL_DestroyTexture(u.texture);
        Uncount(u);
    }
    if (surface_) SDL_FreeSurface(surface_);
}

void Texture::Uncount(const Upload& upload) {
    g_liveUploadBytes.fetch_sub(UploadBytes(upload.width, upload.height), std::memory_order_relaxed);
}

size_t Texture::LiveUploadBytes() {
    return g_liveUploadBytes.load(std::memory_order_relaxed);
}

size_t Texture::PeakUploadBytes() {
    return g_peakUploadBytes.load(std::memory_order_relaxed);
}

size_t Texture::EndFrame(size_t budgetBytes) {
    const uint64_t ended = g_frame.fetch_add(1, std::memory_order_relaxed);
    if (LiveUploadBytes() <= budgetBytes) return 0;
    struct Idle {
        uint64_t lastDrawn;
        Texture* texture;
        size_t index;
    };
    std::lock_guard lock(g_uploadedMutex);
    std::vector<Idle> idle;
    for (Texture* t : Uploaded()) {
        // Pixels made in memory have nowhere to come back from.
        if (t->file_.empty() && !t->bytes_ && t->placements_.empty()) continue;
        for (size_t i = 0; i < t->uploads_.size(); ++i) {
            const Upload& u = t->uploads_[i];
            if (!u.owner.expired() && u.lastDrawnFrame + kKeepDrawnFrames <= ended)
                idle.push_back({u.lastDrawnFrame, t, i});
        }
    }
    // Least recently drawn first; among pictures last drawn together, the largest, so fewer go.
    std::sort(idle.begin(), idle.end(), [](const Idle& a, const Idle& b) {
        if (a.lastDrawn != b.lastDrawn) return a.lastDrawn < b.lastDrawn;
        const Upload& ua = a.texture->uploads_[a.index];
        const Upload& ub = b.texture->uploads_[b.index];
        return UploadBytes(ua.width, ua.height) > UploadBytes(ub.width, ub.height);
    });
    std::vector<std::pair<Texture*, SDL_Texture*>> gone;
    for (const Idle& i : idle) {
        if (LiveUploadBytes() <= budgetBytes) break;
        Upload& u = i.texture->uploads_[i.index];
        SDL_DestroyTexture(u.texture);
        Uncount(u);
        gone.emplace_back(i.texture, u.texture);
    }
    for (const auto& [texture, dropped] : gone) {
        SDL_Texture* sdl = dropped;  // a structured binding cannot be captured by every compiler
        std::erase_if(texture->uploads_, [sdl](const Upload& u) { return u.texture == sdl; });
    }
    return gone.size();
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file, const std::string& name) {
    std::string bytes, error;
    if (!ReadFileBytes(file, bytes, kMaxFileBytes, error)) {
        Log::Error("Texture " + file + " " + error);
        return nullptr;
    }
    // Checked now, decoded when first drawn: a scene loads many pictures it shows only later, or
    // never (the covers a run does not use), and their pixels need not wait in memory meanwhile.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::string problem = PngHeaderProblem(data, bytes.size()); !problem.empty()) {
        Log::Error("Texture " + name + " " + problem);
        return nullptr;
    }
    auto texture = std::shared_ptr<Texture>(
        new Texture(nullptr, name, static_cast<int>(Be32(data + 16)), static_cast<int>(Be32(data + 20))));
    texture->file_ = file;
    if (std::max(texture->width_, texture->height_) >= kScaleDownFromSide) {
        std::filesystem::path half(file);
        half.replace_filename(half.stem().string() + kHalfCopySuffix + half.extension().string());
        std::error_code ec;
        if (std::filesystem::is_regular_file(half, ec)) texture->halfFile_ = half.string();
    }
    return texture;
}

std::shared_ptr<Texture> Texture::FromBytes(const void* data, size_t size, const std::string& name) {
    std::string problem;
    SDL_Surface* surface = DecodePng(data, size, problem);
    if (!surface) {
        Log::Error("Texture " + name + " " + problem);
        return nullptr;
    }
    auto texture = FromSurface(surface, name);
    if (texture) texture->bytes_ = std::make_shared<const std::string>(static_cast<const char*>(data), size);
    return texture;
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    if (surface->w < 1 || surface->h < 1 || surface->w > kMaxSidePixels || surface->h > kMaxSidePixels) {
        Log::Error("Texture " + name + " has an unusable size " + std::to_string(surface->w) + "x" +
                   std::to_string(surface->h));
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_Surface* converted = Converted(surface);
    if (!converted) {
        Log::Error("Texture " + name + " cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(converted, name, converted->w, converted->h));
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

std::shared_ptr<Texture> Texture::Atlas(int width, int height, std::vector<Placement> placements,
                                        const std::string& name) {
    if (width < 1 || height < 1 || width > kMaxSidePixels || height > kMaxSidePixels) return nullptr;
    for (const Placement& p : placements)
        if (!p.picture || !p.picture->fromFile() || p.x < 0 || p.y < 0 || p.x + p.picture->width() > width ||
            p.y + p.picture->height() > height)
            return nullptr;
    auto atlas = std::shared_ptr<Texture>(new Texture(nullptr, name, width, height));
    atlas->placements_ = std::move(placements);
    return atlas;
}

SDL_Surface* Texture::Decode() const {
    if (!placements_.empty()) {
        SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, kPixelFormat);
        if (!page) return nullptr;
        SDL_FillRect(page, nullptr, 0);
        for (const Placement& p : placements_) {
            SDL_Surface* pixels = p.picture->Decode();
            if (!pixels) continue;  // said by the picture; its place stays transparent
            SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
            SDL_Rect at{p.x, p.y, pixels->w, pixels->h};
            SDL_BlitSurface(pixels, nullptr, page, &at);
            SDL_FreeSurface(pixels);
        }
        return page;
    }
    std::string bytes, problem;
    const std::string* source = bytes_.get();
    if (!source && !file_.empty()) {
        if (!ReadFileBytes(file_, bytes, kMaxFileBytes, problem)) {
            Log::Error("Texture " + file_ + " " + problem);
            return nullptr;
        }
        source = &bytes;
    }
    if (!source) return nullptr;
    SDL_Surface* surface = DecodePng(source->data(), source->size(), problem);
    if (surface) surface = Converted(surface);
    if (surface && (surface->w != width_ || surface->h != height_)) {
        problem = "changed size since it was loaded";
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    if (!surface)
        Log::Error("Texture " + name_ + " " + (problem.empty() ? "cannot be decoded again" : problem));
    return surface;
}

SDL_Surface* Texture::DecodeHalf() const {
    std::string bytes, problem;
    SDL_Surface* surface = nullptr;
    if (ReadFileBytes(halfFile_, bytes, kMaxFileBytes, problem)) {
        surface = DecodePng(bytes.data(), bytes.size(), problem);
        if (surface) surface = Converted(surface);
    }
    if (surface && (surface->w != (width_ + 1) / 2 || surface->h != (height_ + 1) / 2)) {
        problem = "is not half the size of its picture";
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    if (!surface)
        Log::Error("Texture " + halfFile_ + " " + (problem.empty() ? "cannot be converted" : problem));
    return surface;
}

float Texture::ScaleFor(const Graphics& graphics) const {
    if (unitsPerPixel_ <= 0.0f || std::max(width_, height_) < kScaleDownFromSide) return 1.0f;
    float scale = graphics.pictureScale() * unitsPerPixel_;
    // Close to the source size a smaller copy saves little and would only soften the picture.
    return scale < 0.9f ? scale : 1.0f;
}

SDL_Texture* Texture::Get(Graphics& graphics, int* pixelWidth, int* pixelHeight) const {
    std::shared_ptr<void> token = graphics.lifetime().lock();
    if (!token || !graphics.renderer()) return nullptr;
    // Renderers come and go (a headless resize makes a new one); forget uploads to dead ones.
    std::erase_if(uploads_, [](const Upload& u) {
        if (!u.owner.expired()) return false;
        Uncount(u);
        return true;
    });
    float scale = ScaleFor(graphics);
    for (auto it = uploads_.begin(); it != uploads_.end(); ++it) {
        if (it->owner.owner_before(token) || token.owner_before(it->owner)) continue;
        if (it->scale >= scale - 1e-3f) {
            it->lastDrawnFrame = g_frame.load(std::memory_order_relaxed);
            if (pixelWidth) *pixelWidth = it->width;
            if (pixelHeight) *pixelHeight = it->height;
            return it->texture;
        }
        // The screen grew since: a sharper copy replaces this one (between frames, as screens change).
        SDL_DestroyTexture(it->texture);
        Uncount(*it);
        uploads_.erase(it);
        break;
    }
    SDL_Surface* pixels = surface_;
    // What `pixels` holds against the source size: 1, or 0.5 for the half-size copy.
    float pixelsScale = 1.0f;
    if (!pixels && !halfFile_.empty() && !halfFailed_ && HalfCopyServes(scale)) {
        pixels = DecodeHalf();
        if (pixels) {
            pixelsScale = 0.5f;
            opaque_ = AllOpaque(pixels);
        } else {
            halfFailed_ = true;  // said once; the whole picture serves from now on
        }
    }
    if (!pixels) {
        if (decodeFailed_) return nullptr;
        pixels = Decode();
        if (!pixels) {
            decodeFailed_ = true;  // said once; the picture stays undrawn
            return nullptr;
        }
        opaque_ = AllOpaque(pixels);
    }
    SDL_Surface* sized = pixels;
    // The half-size copy is averaged down further only where that gives a visibly smaller picture,
    // as the whole one is.
    if (scale < (pixelsScale < 1.0f ? 0.45f : 1.0f)) {
        int w = std::max(1, static_cast<int>(std::lround(width_ * scale)));
        int h = std::max(1, static_cast<int>(std::lround(height_ * scale)));
        if (SDL_Surface* smaller = Downscale(pixels, w, h)) sized = smaller;
    }
    SDL_Texture* t = graphics.directPixels() ? Streaming(graphics.renderer(), sized)
                                             : SDL_CreateTextureFromSurface(graphics.renderer(), sized);
    Upload upload{token,
                  t,
                  sized->w,
                  sized->h,
                  sized == pixels ? pixelsScale : scale,
                  g_frame.load(std::memory_order_relaxed)};
    if (sized != pixels) SDL_FreeSurface(sized);
    // Pixels that can be decoded again are not kept: the renderer holds its own copy.
    bool decodable = !file_.empty() || bytes_ || !placements_.empty();
    if (pixels != surface_ || (t && decodable)) {
        SDL_FreeSurface(pixels);
        if (pixels == surface_) surface_ = nullptr;
    }
    if (!t) {
        if (!uploadFailureLogged_) Log::Error("Texture " + name_ + " cannot be uploaded: " + SDL_GetError());
        uploadFailureLogged_ = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    {
        std::lock_guard lock(g_uploadedMutex);
        uploads_.push_back(upload);
        Uploaded().insert(const_cast<Texture*>(this));
    }
    CountUpload(UploadBytes(upload.width, upload.height));
    if (pixelWidth) *pixelWidth = upload.width;
    if (pixelHeight) *pixelHeight = upload.height;
    return t;
}

}  // namespace qe
