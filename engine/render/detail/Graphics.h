// The drawing backend: one SDL_Renderer, either on a window or on an off-screen surface.
// Everything above draws through it the same way; only the app decides which kind to make.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace qe {

class StillPictures;

class Graphics {
  public:
    // Draws into an existing window, letter-boxed to a game screen of width × height pixels.
    // Accelerated when the platform has it, SDL's software renderer otherwise. Null on failure.
    static std::unique_ptr<Graphics> ForWindow(SDL_Window* window, int width, int height, bool vsync = true);
    // Opens a resizable, high-DPI aware window (SDL video must be initialised) and draws into it;
    // the Graphics closes the window when it goes.
    static std::unique_ptr<Graphics> OpenWindow(const std::string& title, int windowWidth, int windowHeight,
                                                int width, int height, bool vsync = true);
    // Draws into an off-screen surface with SDL's software renderer: no display needed.
    static std::unique_ptr<Graphics> Headless(int width, int height);
    // Whether headless Graphics made from now on defer their frames (see SetDeferFrames). Off unless
    // set: the game's own headless runs time, show and save every frame as it is drawn.
    static void SetDeferHeadlessFrames(bool defer);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    bool headless() const { return surface_ != nullptr; }
    // The game screen in pixels: what cameras map the world onto.
    int width() const { return width_; }
    int height() const { return height_; }
    // Output pixels per game-screen pixel: above 1 on high-DPI screens and large windows, so text
    // can be rasterised at the size it is actually shown.
    float pixelScale() const;
    // The pixels the renderer really draws into (a window's drawable, which may differ from its size
    // in window coordinates on high-DPI screens); the game screen's size when headless.
    void OutputSize(int& width, int& height) const;
    // The longest side a texture may have on this renderer: what it reports, and never more than a
    // Texture takes (its fixed bound when the renderer names none, as SDL's software renderer does).
    // Pictures made at run time, texts above all, are checked against it before they are made.
    int maxTextureSide() const;
    // The screen the game's pictures are made for (its world and canvases are laid out on it); 0 × 0,
    // the default, for none. With one, pictureScale() is how large a picture made for it is shown on
    // this game screen (at most 1), so large pictures can be uploaded at the size they are drawn.
    void SetReferenceScreen(int width, int height);
    float pictureScale() const { return pictureScale_; }
    // What draws. Anything drawn on it directly lands under drawing still deferred: Rasterise() first.
    SDL_Renderer* renderer() const { return renderer_; }
    // The headless frame's pixels (null on a window), with everything drawn so far on them, and
    // whether pictures may be drawn into it directly: true when the renderer's streaming textures lock
    // onto the very pixels they hold, as SDL's software renderer's do, so a picture can be read
    // without a copy.
    SDL_Surface* frameSurface();
    // The same surface without first rasterising deferred drawing: what drawing itself lands in.
    SDL_Surface* drawingSurface() const { return surface_; }
    bool directPixels() const { return directPixels_; }
    SDL_Window* window() const { return window_; }
    // Lives exactly as long as the current SDL_Renderer; textures hold it weakly so they never touch
    // an SDL_Texture whose renderer is gone.
    std::weak_ptr<void> lifetime() const { return lifetime_; }
    // Turned pictures held still, drawn from upright copies made by this renderer (see StillPictures).
    StillPictures& stillPictures() { return *stillPictures_; }

    // Changes the game screen. A window keeps its size and letter-boxes the new screen; a headless
    // surface is replaced (textures upload themselves again). False for a size below one pixel.
    bool Resize(int width, int height);

    // Deferred frames (headless only; false on a window): what a frame draws is recorded and counted
    // as always but put on the surface only when someone reads it (ReadPixel, SavePNG, frameSurface),
    // giving exactly the pixels drawing as it went would have. Frames nobody reads, most of them in
    // tests that play whole lessons and check what happens rather than what is seen, cost no
    // rasterising. Turning it off rasterises what is pending.
    bool SetDeferFrames(bool defer);
    bool defersFrames() const { return defer_; }
    // Drawing handed over by a RenderContext of a deferring Graphics, run in order when the frame is
    // read. `coversEarlier` when it starts by covering the whole game screen opaquely: what is pending
    // before it can never show and is dropped.
    void Defer(std::function<void()> draw, bool coversEarlier);
    // Runs the deferred drawing now, so the surface holds the frame as drawn so far.
    void Rasterise();

    // Fills the whole output with black, then the game screen with `color`, so bars around a
    // letter-boxed picture stay black. Deferred drawing it covers is dropped, not rasterised.
    void Clear(const Color& color);
    // Only the black bars around the game screen (nothing headless, where there are none): for a
    // frame whose picture covers the whole game screen anyway.
    void ClearBars();
    // Shows the frame on a window; a headless frame stays in its surface to be read.
    void Present();
    // The frame drawn so far as a PNG: the game picture, at output resolution on a window.
    // False (logged) when it cannot be written.
    bool SavePNG(const std::string& path);
    // A pixel of the game screen as drawn so far in this frame; transparent black outside it.
    Color ReadPixel(int x, int y);

  private:
    Graphics() = default;
    bool CreateHeadlessRenderer(int width, int height);
    void DestroyRenderer();
    // The frame as a 32-bit surface the caller frees; null on failure.
    SDL_Surface* CaptureOutput();

    SDL_Window* window_ = nullptr;
    bool ownsWindow_ = false;
    SDL_Surface* surface_ = nullptr;  // headless only
    bool directPixels_ = false;
    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<int> lifetime_;
    std::unique_ptr<StillPictures> stillPictures_;
    int width_ = 0;
    int height_ = 0;
    int referenceWidth_ = 0, referenceHeight_ = 0;
    float pictureScale_ = 1.0f;
    void UpdatePictureScale();

    bool defer_ = false;
    // Deferred drawing in the order it was drawn: at most the last presented frame's and the current
    // one's, since a frame that does not cover the previous one rasterises it first.
    std::vector<std::function<void()>> pending_;
    bool pendingPresented_ = false;  // pending_ holds drawing of a frame already presented
};

}  // namespace qe
