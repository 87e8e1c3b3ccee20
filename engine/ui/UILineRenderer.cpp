// Line drawing in a canvas and its hit test along the segments.
#include "engine/ui/UILineRenderer.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/detail/CanvasDrawContext.h"

namespace qe {

namespace {
// Draws a line through a list of points and hit-tests it by distance to its segments. The points
// are offsets from the rectangle's bottom-left corner: Draw adds that corner to them and Raycast
// subtracts it from the pointer, so both must keep the same origin.
float DistanceToSegment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
    glm::vec2 ab = b - a;
    float lengthSquared = glm::dot(ab, ab);
    // Clamping keeps the nearest point between the ends. Two equal points have no length to divide
    // by, so t is 0.
    float t = lengthSquared > 0.0f ? glm::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}
}  // namespace

QE_REGISTER_COMPONENT(UILineRenderer)

void UILineRenderer::Bind(TypeBuilder<UILineRenderer>& t) {
    t.Field("m_Points", &UILineRenderer::points_).Field("m_LineThickness", &UILineRenderer::lineThickness_);
}

void UILineRenderer::Draw(CanvasDrawContext& context) {
    if (points_.size() < 2 || lineThickness_ <= 0.0f || color_.a * context.tint().a <= 0.0f) return;
    glm::vec2 origin = context.rect().min();
    std::vector<glm::vec2> local;
    local.reserve(points_.size());
    for (const glm::vec2& p : points_) local.push_back(origin + p);
    context.DrawPolyline(local, lineThickness_, color_);
}

bool UILineRenderer::Raycast(const glm::vec2& screen, const UINode& node) const {
    glm::vec2 local;
    if (points_.size() < 2 || !ToLocal(screen, node, local)) return false;
    local -= node.rect.min();
    // Half the thickness counts on either side: a thickness of 10 hits within 5 units, even
    // outside the rectangle.
    for (size_t i = 0; i + 1 < points_.size(); ++i)
        if (DistanceToSegment(local, points_[i], points_[i + 1]) <= lineThickness_ * 0.5f) return true;
    return false;
}

}  // namespace qe
