// Local-to-screen mapping and tinting of what graphics draw.
#include "engine/ui/detail/CanvasDrawContext.h"

#include <vector>

#include "engine/render/detail/Graphics.h"

namespace qe {

namespace {
Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

CanvasDrawContext::CanvasDrawContext(RenderContext& render, const UINode& node, const Color& tint,
                                     float canvasScale)
    : render_(render), node_(node), tint_(tint), canvasScale_(canvasScale) {}

float CanvasDrawContext::outputScale() const {
    return canvasScale_ * render_.graphics().pixelScale();
}

bool CanvasDrawContext::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                      std::span<const int> indices) {
    std::vector<Vertex> screen(vertices.begin(), vertices.end());
    for (Vertex& v : screen) {
        v.position = ToScreen(v.position);
        v.color = Multiply(v.color, tint_);
    }
    return render_.DrawTrianglesScreen(texture, screen, indices);
}

bool CanvasDrawContext::DrawQuad(const Texture* texture, const glm::vec2& lo, const glm::vec2& hi,
                                 const glm::vec4& uvRect, const Color& color) {
    // Through the render context's quad, so an upright one is a rectangle copy or fill.
    const glm::vec2 corners[4] = {ToScreen({lo.x, lo.y}), ToScreen({hi.x, lo.y}), ToScreen({hi.x, hi.y}),
                                  ToScreen({lo.x, hi.y})};
    return render_.DrawQuadScreen(texture, corners, uvRect, Multiply(color, tint_));
}

void CanvasDrawContext::DrawPolyline(std::span<const glm::vec2> points, float thickness, const Color& color) {
    std::vector<glm::vec2> screen;
    screen.reserve(points.size());
    for (const glm::vec2& p : points) screen.push_back(ToScreen(p));
    const float widths[1] = {thickness * ui::LinearScale(node_.localToScreen)};
    const Color colors[1] = {Multiply(color, tint_)};
    // Drawn with the context mapping screen pixels to themselves, so the widths are screen pixels.
    glm::mat3 previous = render_.worldToScreen();
    render_.SetWorldToScreen(glm::mat3(1.0f));
    render_.DrawPolyline(screen, widths, colors, false);
    render_.SetWorldToScreen(previous);
}

}  // namespace qe
