// What renderers draw through: textured triangle lists in world space (or screen space for the
// overlay), mapped by the current camera's world-to-screen matrix and batched by texture. What is
// drawn is recorded and sent to the renderer on Flush, from the last opaque layer that covers the
// whole screen on: nothing under such a layer can show, so none of it is drawn. On a frame held in
// memory upright pictures are copied into its pixels directly, past SDL's general blitters. A
// Graphics that defers its frames is handed what Flush would draw, to draw when the frame is read.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/detail/StillPictures.h"

struct SDL_Texture;

namespace qe {

class Graphics;
class Texture;

struct Vertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};  // (0, 0) is the texture's top-left corner, v grows downwards
    Color color{};
};

class RenderContext {
  public:
    RenderContext(Graphics& graphics, const glm::mat3& worldToScreen);
    ~RenderContext();  // flushes what is still recorded
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    Graphics& graphics() { return graphics_; }
    const glm::mat3& worldToScreen() const { return worldToScreen_; }
    void SetWorldToScreen(const glm::mat3& m) { worldToScreen_ = m; }
    // Screen pixels per world unit (the camera's scale; the same along both axes for our cameras).
    float pixelsPerUnit() const;
    glm::vec2 ToScreen(const glm::vec2& world) const;

    // Triangles with world-space positions. A null texture draws flat colour. Nothing is drawn and
    // false is returned when an index is out of range, the index count is not a multiple of three,
    // or the texture cannot be used.
    bool DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices);
    // The same with positions already in screen pixels (the overlay UI).
    bool DrawTrianglesScreen(const Texture* texture, std::span<const Vertex> vertices,
                             std::span<const int> indices);
    // A quad given by its corners bottom-left, bottom-right, top-right, top-left (as the picture is
    // seen upright) and the texture rectangle (u0, v0) top-left to (u1, v1) bottom-right. An upright
    // one goes to SDL as a rectangle copy, or a rectangle fill when it has no texture.
    bool DrawQuad(const Texture* texture, const glm::vec2 (&corners)[4], const glm::vec4& uvRect,
                  const Color& color);
    // The same with corners already in screen pixels (the overlay UI).
    bool DrawQuadScreen(const Texture* texture, const glm::vec2 (&corners)[4], const glm::vec4& uvRect,
                        const Color& color);
    // Fills the game screen with `color` as it is (no blending): the frame's background. Recorded
    // like any drawing, so a frame whose front layer hides everything skips it too.
    void Clear(const Color& color);
    // A polyline with a width (world units) and colour per point, mitred at the joints. Widths are
    // at least one screen pixel so a thin line never vanishes.
    void DrawPolyline(std::span<const glm::vec2> points, std::span<const float> widths,
                      std::span<const Color> colors, bool loop = false);
    void DrawLine(const glm::vec2& a, const glm::vec2& b, float width, const Color& color);

    // Sends what was recorded to the renderer, skipping what a later opaque full-screen layer hides;
    // called at the end of the frame (and by the destructor).
    void Flush();
    // Draws made so far (SDL calls, or copies straight into the frame), and the recorded ones left
    // out because something opaque covered them.
    int drawCalls() const { return drawCalls_; }
    int triangleCount() const { return triangles_; }
    int hiddenDraws() const { return hidden_; }

  private:
    struct Command;
    // An unrotated quad goes to SDL as a rectangle copy (or fill), which the software renderer does
    // far faster than two triangles; a mirrored one only when drawn in memory, where a copy mirrors
    // for free. `tl` and `br` are the rectangle's screen corners. False when it is not such a quad.
    bool DrawUprightQuad(const Texture* texture, const glm::vec2& tl, const glm::vec2& br,
                         const glm::vec4& uvRect, const Color& color, bool mirrorX = false,
                         bool mirrorY = false);
    bool DrawQuadCorners(const Texture* texture, const glm::vec2 (&screen)[4], const glm::vec4& uvRect,
                         const Color& color);
    // The triangles queued since the marks, when they draw a large picture exactly as in the last
    // frame, become one Still command instead.
    void HoldStill(const Texture& texture, size_t vertexMark, size_t indexMark, size_t commandMark);
    bool Submit(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                bool world);
    // Whether a recorded command leaves nothing of what lies under it visible on the game screen.
    bool Hides(const Command& c) const;
    // Queues the triangles of the vertices from `base` on, cutting those too large for the software
    // rasteriser's arithmetic into smaller ones that draw the same picture.
    void QueueIndices(SDL_Texture* texture, int base, std::span<const int> indices);
    struct Corner;
    void QueueCut(const Corner (&c)[3], int depth);

    Graphics& graphics_;
    glm::mat3 worldToScreen_;
    // What the frame draws, in order. Triangles of one texture in a row share one command; each holds
    // its texture object so it cannot be freed while its SDL texture waits here.
    struct Command {
        // Still: a turned picture held still, drawn from its upright copy (made when first drawn).
        enum class Kind : uint8_t { Triangles, Copy, Fill, Clear, Still } kind = Kind::Triangles;
        SDL_Texture* sdl = nullptr;
        std::shared_ptr<const Texture> texture;
        // Triangles: their range in vertices_ and indices_ (the ends are set on Flush).
        size_t firstVertex = 0, firstIndex = 0, vertexEnd = 0, indexEnd = 0;
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // copy: the texture rectangle
        float x = 0, y = 0, w = 0, h = 0;            // copy and fill: the screen rectangle
        bool mirrorX = false, mirrorY = false;       // copy: the picture shown mirrored
        bool asTriangles = false;  // copy: blended with the arithmetic of turned triangles (see Still)
        uint8_t r = 255, g = 255, b = 255, a = 255;
        std::shared_ptr<StillPictures::Picture> still;
    };
    // What Flush hands a Graphics that defers its frames: the commands it draws with their vertices
    // and indices, holding their textures, so they draw with no context left.
    struct Recording {
        std::vector<Command> commands;
        std::vector<ScreenVertex> vertices;
        std::vector<int> indices;
    };
    static void Replay(Graphics& graphics, bool direct, std::span<const Command> commands,
                       const std::vector<ScreenVertex>& vertices, const std::vector<int>& indices);
    static void Execute(Graphics& graphics, bool direct, const Command& c,
                        const std::vector<ScreenVertex>& vertices, const std::vector<int>& indices);
    // A copy drawn straight into the headless frame; false when the picture cannot be read there.
    static bool CopyDirect(Graphics& graphics, const Command& c);
    // What a command adds to drawCalls() and triangleCount() when it is drawn.
    void Count(const Command& c);

    std::vector<Command> commands_;
    // The vertices and indices of every triangle command of the frame; a command's indices count from
    // its own first vertex.
    std::vector<ScreenVertex> vertices_;
    std::vector<int> indices_;
    // Set for SDL's software renderer, whose textured triangles go wrong past a size (see the .cpp).
    bool cutLargeTriangles_ = false;
    // Large turned pictures that hold still are drawn from upright copies (SDL's software renderer
    // drawing at the game screen's own resolution, which can draw into a texture).
    bool holdStill_ = false;
    // Copies go straight into the headless frame's pixels (see Graphics::directPixels).
    bool direct_ = false;
    float outputAreaScale_ = 1.0f;  // output pixels² per game-screen pixel²
    glm::vec2 screenSize_{0.0f};
    std::vector<int> cutDepth_, group_;  // scratch, per vertex of one submission
    int drawCalls_ = 0;
    int triangles_ = 0;
    int hidden_ = 0;
};

}  // namespace qe
