// Turned pictures held still, kept as upright copies of the pixels their triangles draw.
#include "engine/render/detail/StillPictures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Texture.h"
#include "engine/render/detail/Graphics.h"

namespace qe {

namespace {
bool SameVertices(const std::vector<ScreenVertex>& a, const std::vector<ScreenVertex>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(ScreenVertex)) == 0;
}
}  // namespace

StillPictures::Picture::~Picture() {
    if (copy_ && !owner_.expired()) SDL_DestroyTexture(copy_);
}

bool StillPictures::Picture::Make(Graphics& graphics) {
    if (copy_) return true;
    std::shared_ptr<void> token = graphics.lifetime().lock();
    SDL_Renderer* renderer = graphics.renderer();
    if (failed_ || !token || !renderer) return false;
    failed_ = true;  // unless it is made below: then the triangles draw, as before
    constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
    SDL_Texture* target = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_TARGET, w_, h_);
    if (!target) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, target) != 0) {
        SDL_DestroyTexture(target);
        return false;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    // Moved by whole pixels only, and never across zero: SDL truncates corners towards zero, so the
    // triangles cover the very pixels and texels they cover on the screen.
    std::vector<ScreenVertex> moved = vertices_;
    for (ScreenVertex& v : moved) v.x -= static_cast<float>(x_), v.y -= static_cast<float>(y_);
    // Unblended, the copy holds the texels (times the vertex colour) the screen would have blended.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source_, &mode);
    SDL_SetTextureBlendMode(source_, SDL_BLENDMODE_NONE);
    constexpr int stride = sizeof(ScreenVertex);
    const ScreenVertex* v = moved.data();
    int drawn = SDL_RenderGeometryRaw(
        renderer, source_, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r), stride, &v->u, stride,
        static_cast<int>(moved.size()), indices_.data(), static_cast<int>(indices_.size()), sizeof(int));
    SDL_SetTextureBlendMode(source_, mode);
    // A frame drawn in memory reads pictures through a streaming texture's lock (see Graphics).
    SDL_Texture* result = target;
    if (drawn == 0 && graphics.directPixels()) {
        std::vector<Uint32> pixels(static_cast<size_t>(w_) * static_cast<size_t>(h_));
        SDL_Texture* streaming = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STREAMING, w_, h_);
        if (streaming && SDL_RenderReadPixels(renderer, nullptr, kFormat, pixels.data(), w_ * 4) == 0 &&
            SDL_UpdateTexture(streaming, nullptr, pixels.data(), w_ * 4) == 0) {
            result = streaming;
        } else if (streaming) {
            SDL_DestroyTexture(streaming);
        }
    }
    SDL_SetRenderTarget(renderer, previous);
    if (result != target) SDL_DestroyTexture(target);
    if (drawn != 0) {
        SDL_DestroyTexture(result);
        return false;
    }
    SDL_SetTextureBlendMode(result, SDL_BLENDMODE_BLEND);
    copy_ = result;
    failed_ = false;
    return true;
}

std::shared_ptr<StillPictures::Picture> StillPictures::Find(const Texture& texture, SDL_Texture* source,
                                                            const std::vector<ScreenVertex>& vertices,
                                                            const std::vector<int>& indices, int screenWidth,
                                                            int screenHeight,
                                                            const std::weak_ptr<void>& owner) {
    if (!source || vertices.empty() || indices.empty()) return nullptr;
    for (const auto& p : pictures_)
        if (p->source_ == source && p->indices_ == indices && SameVertices(p->vertices_, vertices)) {
            // Every remembered picture was drawn in the last frame or this one (EndFrame forgets
            // the others): it holds still.
            p->lastFrame_ = frame_;
            return p;
        }
    const Rect r = ScreenRect(vertices, screenWidth, screenHeight);
    if (static_cast<long>(r.w) * r.h < kMinScreenPixels) return nullptr;

    if (pictures_.size() >= kMaxPictures) pictures_.erase(pictures_.begin());
    auto p = std::shared_ptr<Picture>(new Picture());
    p->texture_ = texture.shared_from_this();
    p->source_ = source;
    p->vertices_ = vertices;
    p->indices_ = indices;
    p->owner_ = owner;
    p->x_ = r.x, p->y_ = r.y, p->w_ = r.w, p->h_ = r.h;
    p->lastFrame_ = frame_;
    pictures_.push_back(std::move(p));
    return nullptr;  // drawn as triangles this time: a picture on the move is never copied
}

StillPictures::Rect StillPictures::ScreenRect(std::span<const ScreenVertex> vertices, int width, int height) {
    if (vertices.empty()) return {};
    float lx = vertices[0].x, ly = vertices[0].y, hx = lx, hy = ly;
    for (const ScreenVertex& v : vertices) {
        lx = std::min(lx, v.x), ly = std::min(ly, v.y);
        hx = std::max(hx, v.x), hy = std::max(hy, v.y);
    }
    if (!(std::isfinite(lx) && std::isfinite(ly) && std::isfinite(hx) && std::isfinite(hy))) return {};
    const auto cut = [](float value, int limit) {
        return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(std::max(limit, 0))));
    };
    const int x0 = cut(std::floor(lx), width), y0 = cut(std::floor(ly), height);
    const int x1 = cut(std::floor(hx) + 1.0f, width), y1 = cut(std::floor(hy) + 1.0f, height);
    return Rect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

size_t StillPictures::copies() const {
    return static_cast<size_t>(std::count_if(pictures_.begin(), pictures_.end(),
                                             [](const auto& p) { return p->copy() != nullptr; }));
}

void StillPictures::EndFrame() {
    std::erase_if(pictures_, [this](const auto& p) { return p->lastFrame_ < frame_; });
    ++frame_;
}

}  // namespace qe
