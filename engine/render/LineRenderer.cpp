// Line drawing: widths and colours interpolated by distance along the line.
#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/detail/RenderContext.h"

namespace qe {

// Turns a list of points into a polyline whose width and colour change along its length.
// WorldPoints gives bounds and Draw the same flattened 2D points, so the box and the drawn line
// agree on position. Nothing is cached between calls, so changed points, widths or transforms show
// at the next call.
QE_REGISTER_COMPONENT(LineRenderer)

void LineRenderer::Bind(TypeBuilder<LineRenderer>& t) {
    t.Field("m_Positions", &LineRenderer::positions_)
        .Field("m_StartWidth", &LineRenderer::startWidth)
        .Field("m_EndWidth", &LineRenderer::endWidth)
        .Field("m_StartColor", &LineRenderer::startColor)
        .Field("m_EndColor", &LineRenderer::endColor)
        .Field("m_UseWorldSpace", &LineRenderer::useWorldSpace)
        .Field("m_Loop", &LineRenderer::loop);
}

std::vector<glm::vec2> LineRenderer::WorldPoints() const {
    std::vector<glm::vec2> out;
    out.reserve(positions_.size());
    // The identity matrix lets one loop serve both spaces. Local z can still shift x and y through
    // a rotation before it is dropped.
    glm::mat4 m = useWorldSpace ? glm::mat4(1.0f) : transform().localToWorldMatrix();
    for (const glm::vec3& p : positions_) out.emplace_back(m * glm::vec4(p, 1.0f));
    return out;
}

Bounds LineRenderer::bounds() const {
    glm::vec3 position = transform().position();
    std::vector<glm::vec2> pts = WorldPoints();
    // Without points lo and hi would stay infinite and their centre would be NaN.
    if (pts.empty()) return Bounds{position, glm::vec3(0.0f)};
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec2& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Interpolated widths stay between the two ends, so half the larger one covers them: widths 2
    // and 6 pad each side by 3.
    glm::vec2 pad(std::max(startWidth, endWidth) * 0.5f);
    lo -= pad;
    hi += pad;
    return Bounds{glm::vec3((lo + hi) * 0.5f, position.z), glm::vec3((hi - lo) * 0.5f, 0.0f)};
}

void LineRenderer::Draw(RenderContext& context) {
    std::vector<glm::vec2> pts = WorldPoints();
    // This also protects along.back() and the division by size - 1 below.
    if (pts.size() < 2) return;
    std::vector<float> along(pts.size(), 0.0f);
    // Running distance from the first point; a loop's closing segment is not counted. Points
    // (0,0), (3,0), (3,1) give 0, 3, 4, so t is 0, 0.75, 1.
    for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + glm::distance(pts[i - 1], pts[i]);
    float total = along.back();
    std::vector<float> widths(pts.size());
    std::vector<Color> colors(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        // A line of no length still needs a start and an end: fall back to the point's index.
        float t =
            total > 0.0f ? along[i] / total : static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        widths[i] = startWidth + (endWidth - startWidth) * t;
        colors[i] = Color::Lerp(startColor, endColor, t);
    }
    context.DrawPolyline(pts, widths, colors, loop);
}

}  // namespace qe
