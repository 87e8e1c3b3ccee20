// Large pictures drawn turned that hold still: SDL's software renderer maps a texture onto a turned
// triangle pixel by pixel with divisions, milliseconds for a wheel half the screen wide, so a picture
// drawn with the very same triangles two frames in a row is turned once into an upright copy of the
// screen's pixels, and drawn from then on as that copy until it moves.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct SDL_Texture;

namespace qe {

class Graphics;
class Texture;

// The layout SDL_RenderGeometryRaw reads with strides: a vertex in screen pixels.
struct ScreenVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

class StillPictures {
  public:
    // Turned pictures covering fewer screen pixels than this are cheap enough to turn every frame.
    static constexpr long kMinScreenPixels = 128L * 128L;
    // At most this many pictures are remembered at once (each held-still one costs its screen area).
    static constexpr size_t kMaxPictures = 8;

    // One turned picture: its triangles as drawn, and once made, the upright copy of what they draw.
    class Picture {
      public:
        ~Picture();
        Picture(const Picture&) = delete;
        Picture& operator=(const Picture&) = delete;
        // Makes the copy if it is not made yet; false when it cannot be (the triangles are drawn then).
        bool Make(Graphics& graphics);
        // The triangles with their texture, as the frame would draw them.
        SDL_Texture* source() const { return source_; }
        const std::vector<ScreenVertex>& vertices() const { return vertices_; }
        const std::vector<int>& indices() const { return indices_; }
        // The copy and where it lands: its top-left screen pixel and size.
        SDL_Texture* copy() const { return copy_; }
        int x() const { return x_; }
        int y() const { return y_; }
        int width() const { return w_; }
        int height() const { return h_; }

      private:
        friend class StillPictures;
        Picture() = default;

        std::shared_ptr<const Texture> texture_;  // keeps source_ alive
        SDL_Texture* source_ = nullptr;
        std::vector<ScreenVertex> vertices_;
        std::vector<int> indices_;
        std::weak_ptr<void> owner_;  // the renderer's lifetime: copy_ is freed with it otherwise
        SDL_Texture* copy_ = nullptr;
        int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
        bool failed_ = false;
        uint64_t lastFrame_ = 0;
    };

    // The picture to draw from when these triangles were drawn exactly so in the last frame (or
    // earlier in this one); null the first time, when they are remembered to be matched next frame.
    // `screenWidth` × `screenHeight` bounds the copy to the game screen.
    std::shared_ptr<Picture> Find(const Texture& texture, SDL_Texture* source,
                                  const std::vector<ScreenVertex>& vertices, const std::vector<int>& indices,
                                  int screenWidth, int screenHeight, const std::weak_ptr<void>& owner);
    // The pixels of a width × height screen that triangles with these vertices can touch: the whole
    // pixels from their truncated lowest corner to their highest, cut to the screen.
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    static Rect ScreenRect(std::span<const ScreenVertex> vertices, int width, int height);
    static long ScreenPixels(std::span<const ScreenVertex> vertices, int width, int height) {
        Rect r = ScreenRect(vertices, width, height);
        return static_cast<long>(r.w) * r.h;
    }
    // A frame has been shown: pictures not drawn in it are forgotten.
    void EndFrame();
    // Forgets every picture (their copies belong to a renderer that is going).
    void Clear() { pictures_.clear(); }
    // Pictures remembered, and those of them drawn from an upright copy.
    size_t size() const { return pictures_.size(); }
    size_t copies() const;

  private:
    std::vector<std::shared_ptr<Picture>> pictures_;
    uint64_t frame_ = 1;
};

}  // namespace qe
