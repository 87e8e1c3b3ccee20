// What renderers draw through: textured triangle lists in world space (or screen space for the
// overlay), mapped by the current camera's world-to-screen matrix and batched by texture.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Color.h"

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
    ~RenderContext();  // flushes what is still batched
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
    // seen upright) and the texture rectangle (u0, v0) top-left to (u1, v1) bottom-right.
    bool DrawQuad(const Texture* texture, const glm::vec2 (&corners)[4], const glm::vec4& uvRect,
                  const Color& color);
    // A polyline with a width (world units) and colour per point, mitred at the joints. Widths are
    // at least one screen pixel so a thin line never vanishes.
    void DrawPolyline(std::span<const glm::vec2> points, std::span<const float> widths,
                      std::span<const Color> colors, bool loop = false);
    void DrawLine(const glm::vec2& a, const glm::vec2& b, float width, const Color& color);

    // Sends the batch to the renderer; called on texture changes and at the end of the frame.
    void Flush();
    int drawCalls() const { return drawCalls_; }
    int triangleCount() const { return triangles_; }

  private:
    // An unrotated, unmirrored textured quad goes to SDL as a rectangle copy, which the software
    // renderer blits far faster than two triangles. False when the quad is not such a one.
    bool DrawUprightQuad(const Texture& texture, const glm::vec2 (&corners)[4], const glm::vec4& uvRect,
                         const Color& color);
    bool Submit(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                bool world);
    // Queues the triangles of the vertices from `base` on, cutting those too large for the software
    // rasteriser's arithmetic into smaller ones that draw the same picture.
    void QueueIndices(SDL_Texture* texture, int base, std::span<const int> indices);
    struct Corner;
    void QueueCut(const Corner (&c)[3], int depth);

    Graphics& graphics_;
    glm::mat3 worldToScreen_;
    // The batch: one SDL texture (or none) and its triangles. The texture object is held so it
    // cannot be freed while its SDL texture waits here.
    std::shared_ptr<const Texture> batchTexture_;
    SDL_Texture* batchSdlTexture_ = nullptr;
    struct ScreenVertex {  // the layout SDL_RenderGeometryRaw reads with strides
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    std::vector<ScreenVertex> vertices_;
    std::vector<int> indices_;
    // Set for SDL's software renderer, whose textured triangles go wrong past a size (see the .cpp).
    bool cutLargeTriangles_ = false;
    float outputAreaScale_ = 1.0f;  // output pixels² per game-screen pixel²
    glm::vec2 screenSize_{0.0f};
    std::vector<int> cutDepth_, group_;  // scratch, per vertex of one submission
    int drawCalls_ = 0;
    int triangles_ = 0;
};

}  // namespace qe
