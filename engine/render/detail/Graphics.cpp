// SDL renderer on a window or an off-screen surface.
#include "engine/render/detail/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/StillPictures.h"

namespace qe {

namespace {
// The headless surface and screenshots use one fixed layout so pixels read the same everywhere.
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_ARGB8888;

bool deferHeadlessFrames = false;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Whether locking a streaming texture of `renderer` gives back the pixels it was given: what the
// direct drawing into the headless frame reads pictures through. Checked rather than assumed, since
// SDL promises a lock only for writing.
bool LockReadsPixels(SDL_Renderer* renderer) {
    SDL_Texture* t = SDL_CreateTexture(renderer, kFrameFormat, SDL_TEXTUREACCESS_STREAMING, 2, 1);
    if (!t) return false;
    const Uint32 probe[2] = {0x12345678u, 0x9ABCDEF0u};
    bool same = false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_UpdateTexture(t, nullptr, probe, sizeof probe) == 0 &&
        SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        same = std::memcmp(pixels, probe, sizeof probe) == 0;
        SDL_UnlockTexture(t);
    }
    SDL_DestroyTexture(t);
    return same;
}
}  // namespace

std::unique_ptr<Graphics> Graphics::ForWindow(SDL_Window* window, int width, int height, bool vsync) {
    if (!window || width < 1 || height < 1) {
        Log::Error("Graphics: no window or an empty game screen");
        return nullptr;
    }
    // Textures scaled to a large or high-DPI output are filtered rather than blocky.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        Log::Error(std::string("Graphics: no renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Graphics> g(new Graphics());
    g->stillPictures_ = std::make_unique<StillPictures>();
    g->window_ = window;
    g->renderer_ = r;
    g->lifetime_ = std::make_shared<int>(0);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    if (!g->Resize(width, height)) return nullptr;
    return g;
}

std::unique_ptr<Graphics> Graphics::OpenWindow(const std::string& title, int windowWidth, int windowHeight,
                                               int width, int height, bool vsync) {
    // High-DPI aware so the renderer's output is the display's real pixels and the picture stays sharp.
    SDL_Window* w =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                         windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        Log::Error(std::string("Graphics: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    auto g = ForWindow(w, width, height, vsync);
    if (!g) {
        SDL_DestroyWindow(w);
        return nullptr;
    }
    g->ownsWindow_ = true;
    return g;
}

std::unique_ptr<Graphics> Graphics::Headless(int width, int height) {
    std::unique_ptr<Graphics> g(new Graphics());
    g->stillPictures_ = std::make_unique<StillPictures>();
    if (!g->CreateHeadlessRenderer(width, height)) return nullptr;
    g->defer_ = deferHeadlessFrames;
    return g;
}

void Graphics::SetDeferHeadlessFrames(bool defer) {
    deferHeadlessFrames = defer;
}

bool Graphics::SetDeferFrames(bool defer) {
    if (defer && !headless()) return false;
    if (!defer) Rasterise();
    defer_ = defer;
    return true;
}

void Graphics::Defer(std::function<void()> draw, bool coversEarlier) {
    if (coversEarlier) {
        pending_.clear();
        pendingPresented_ = false;
    } else if (pendingPresented_) {
        // Keeps at most one presented frame waiting, and a frame drawn over the last one finds its
        // pixels there as it would drawing as it goes.
        Rasterise();
    }
    pending_.push_back(std::move(draw));
}

void Graphics::Rasterise() {
    // Taken out first: the drawing itself reads the frame (copies blend into it) and may clear it.
    std::vector<std::function<void()>> work;
    work.swap(pending_);
    pendingPresented_ = false;
    for (auto& draw : work) draw();
}

SDL_Surface* Graphics::frameSurface() {
    Rasterise();
    return surface_;
}

Graphics::~Graphics() {
    DestroyRenderer();
    if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
}

void Graphics::DestroyRenderer() {
    // Deferred drawing names SDL textures of this renderer and draws onto its surface: it goes too.
    pending_.clear();
    pendingPresented_ = false;
    // Their copies are this renderer's textures.
    if (stillPictures_) stillPictures_->Clear();
    // Expire the token first: textures must not destroy SDL_Textures the renderer frees with itself.
    lifetime_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    directPixels_ = false;
}

bool Graphics::CreateHeadlessRenderer(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Graphics: the headless screen must be at least one pixel");
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFrameFormat);
    if (!s) {
        Log::Error(std::string("Graphics: cannot make the off-screen surface: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::Error(std::string("Graphics: no software renderer: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return false;
    }
    DestroyRenderer();
    surface_ = s;
    renderer_ = r;
    lifetime_ = std::make_shared<int>(0);
    directPixels_ = LockReadsPixels(r);
    width_ = width;
    height_ = height;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    UpdatePictureScale();
    return true;
}

bool Graphics::Resize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Graphics: the game screen must be at least one pixel");
        return false;
    }
    if (headless()) return (width == width_ && height == height_) || CreateHeadlessRenderer(width, height);
    if (SDL_RenderSetLogicalSize(renderer_, width, height) != 0) {
        Log::Error(std::string("Graphics: cannot set the game screen size: ") + SDL_GetError());
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void Graphics::SetReferenceScreen(int width, int height) {
    // A new picture scale can replace a picture's upload by a sharper one, freeing the SDL texture
    // deferred drawing still names: that drawing lands first.
    Rasterise();
    referenceWidth_ = std::max(width, 0);
    referenceHeight_ = std::max(height, 0);
    UpdatePictureScale();
}

void Graphics::UpdatePictureScale() {
    pictureScale_ = 1.0f;
    if (referenceWidth_ < 1 || referenceHeight_ < 1) return;
    int w = width_, h = height_;
    OutputSize(w, h);  // a high-DPI window shows more pixels than its game screen has
    // The world is scaled to fit one side and grown to cover the other, so the larger ratio is the
    // largest any picture is shown at.
    float scale = std::max(static_cast<float>(w) / static_cast<float>(referenceWidth_),
                           static_cast<float>(h) / static_cast<float>(referenceHeight_));
    pictureScale_ = std::min(scale, 1.0f);
}

float Graphics::pixelScale() const {
    if (headless() || !renderer_) return 1.0f;
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return std::max(0.01f, std::min(sx, sy));
}

void Graphics::OutputSize(int& width, int& height) const {
    width = width_, height = height_;
    if (!headless() && renderer_ && SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
        width = width_, height = height_;
}

int Graphics::maxTextureSide() const {
    int side = Texture::kMaxSidePixels;
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (info.max_texture_width > 0) side = std::min(side, info.max_texture_width);
        if (info.max_texture_height > 0) side = std::min(side, info.max_texture_height);
    }
    return side;
}

void Graphics::Clear(const Color& color) {
    pending_.clear();
    pendingPresented_ = false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    // Replace, not blend, so a translucent background colour reaches the frame as it is.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Rect screen{0, 0, width_, height_};
    SDL_RenderFillRect(renderer_, &screen);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Graphics::ClearBars() {
    if (headless() || !renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void Graphics::Present() {
    stillPictures_->EndFrame();
    if (headless()) {
        pendingPresented_ = !pending_.empty();
        SDL_RenderFlush(renderer_);
    } else {
        SDL_RenderPresent(renderer_);
    }
}

SDL_Surface* Graphics::CaptureOutput() {
    Rasterise();
    SDL_RenderFlush(renderer_);
    if (headless()) return SDL_ConvertSurfaceFormat(surface_, kFrameFormat, 0);
    // SDL reads inside the viewport only: that is the game picture at output resolution, bars left out.
    SDL_Rect vp;
    SDL_RenderGetViewport(renderer_, &vp);
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    int w = static_cast<int>(std::lround(vp.w * sx)), h = static_cast<int>(std::lround(vp.h * sy));
    if (w < 1 || h < 1) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFrameFormat);
    if (out && SDL_RenderReadPixels(renderer_, nullptr, kFrameFormat, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    return out;
}

bool Graphics::SavePNG(const std::string& path) {
    SDL_Surface* frame = CaptureOutput();
    bool ok = frame && IMG_SavePNG(frame, path.c_str()) == 0;
    if (!ok) Log::Error("Graphics: cannot write the screenshot " + path + ": " + SDL_GetError());
    if (frame) SDL_FreeSurface(frame);
    return ok;
}

Color Graphics::ReadPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    Rasterise();
    SDL_RenderFlush(renderer_);
    Uint32 pixel = 0;
    if (headless()) {
        SDL_LockSurface(surface_);
        pixel = static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
        SDL_UnlockSurface(surface_);
    } else {
        // A game-screen pixel covers pixelScale() output pixels inside the viewport; read its centre.
        SDL_Rect vp;
        SDL_RenderGetViewport(renderer_, &vp);
        float sx = 1.0f, sy = 1.0f;
        SDL_RenderGetScale(renderer_, &sx, &sy);
        SDL_Rect one{static_cast<int>((vp.x + x + 0.5f) * sx), static_cast<int>((vp.y + y + 0.5f) * sy), 1,
                     1};
        if (SDL_RenderReadPixels(renderer_, &one, kFrameFormat, &pixel, 4) != 0) return Color::clear();
    }
    Uint8 a = (pixel >> 24) & 0xFF, r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace qe
