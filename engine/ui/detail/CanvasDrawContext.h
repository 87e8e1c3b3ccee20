// What a graphic draws through inside a canvas: triangles in the element's local units (y up,
// origin at the pivot), mapped to the screen and tinted by the canvas renderer and canvas groups.
// A graphic may draw several meshes with different textures; they stay in hierarchy order.
#pragma once

#include <glm/glm.hpp>
#include <span>

#include "engine/core/Color.h"
#include "engine/render/detail/RenderContext.h"
#include "engine/ui/detail/UILayout.h"

namespace qe {

class Texture;

class CanvasDrawContext {
  public:
    CanvasDrawContext(RenderContext& render, const UINode& node, const Color& tint, float canvasScale);

    RenderContext& render() { return render_; }
    const UINode& node() const { return node_; }
    const UIRect& rect() const { return node_.rect; }
    const glm::mat3& localToScreen() const { return node_.localToScreen; }
    // Multiplies every colour drawn: the canvas renderer's colour with the canvas groups' alpha.
    const Color& tint() const { return tint_; }
    // Screen pixels per canvas unit, and output pixels per canvas unit (above the screen's on
    // high-DPI outputs): the size to rasterise text and other generated pictures at.
    float canvasScale() const { return canvasScale_; }
    float outputScale() const;
    glm::vec2 ToScreen(const glm::vec2& local) const { return ui::Apply(node_.localToScreen, local); }

    // `vertices` in local units; their colours are multiplied by tint(). Same checks as RenderContext.
    bool DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices);
    // A quad from `lo` to `hi` (local units) showing the texture rectangle (u0, v0) top-left to (u1, v1)
    // bottom-right; a null texture draws flat colour.
    bool DrawQuad(const Texture* texture, const glm::vec2& lo, const glm::vec2& hi, const glm::vec4& uvRect,
                  const Color& color);
    // A polyline through local points, `thickness` local units wide, mitred at the joints.
    void DrawPolyline(std::span<const glm::vec2> points, float thickness, const Color& color);

  private:
    RenderContext& render_;
    const UINode& node_;
    Color tint_;
    float canvasScale_;
};

}  // namespace qe
